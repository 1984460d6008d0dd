/*
 * Runs small batches of jobs through runJobs, using standard Unix commands as the child programs.
 * A job carries a label, a list of argument vectors to run as steps, a callback that prepares its
 * input and one that puts its result in place. The tests read the returned failure messages, one
 * per failed job, and search the joined text because the order of the messages is not part of what
 * they check.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ProcessPool.h"

namespace {

using assetgen::Job;
using assetgen::runJobs;

std::string scratch() {
    const auto dir = std::filesystem::temp_directory_path() / "assetgen-pool-test";
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(ProcessPool, FinishesOnlyJobsWhoseEveryStepSucceeded) {
    // Counted by the final callback, so a job adds one only if it got past its last step: "ok"
    // plus the 20 "many" jobs give 21, and the other three must each yield a failure.
    int finished = 0;
    auto job = [&](std::string label, std::vector<std::vector<std::string>> steps) {
        return Job{std::move(label), std::move(steps), nullptr, [&finished] {
                       ++finished;
                       return true;
                   }};
    };
    std::vector<Job> jobs = {job("ok", {{"true"}, {"true"}}), job("second step fails", {{"true"}, {"false"}}),
                             job("first step fails", {{"false"}, {"true"}}),
                             job("missing tool", {{"pantrio-no-such-tool-xyz"}})};
    for (int i = 0; i < 20; ++i) {
        jobs.push_back(job("many " + std::to_string(i), {{"true"}}));
    }
    const auto failures = runJobs(jobs, 4, scratch());
    EXPECT_EQ(finished, 21);
    ASSERT_EQ(failures.size(), 3u);
    std::string all;
    for (const auto& f : failures) {
        all += f + "\n";
    }
    EXPECT_NE(all.find("second step fails: false failed"), std::string::npos) << all;
    EXPECT_NE(all.find("first step fails: false failed"), std::string::npos) << all;
    EXPECT_NE(all.find("missing tool"), std::string::npos) << all;
}

TEST(ProcessPool, ReportsAJobThatCannotBePutInPlaceOrPrepared) {
    // Both jobs have a step that succeeds, so the failure can only come from the callback
    // returning false.
    std::vector<Job> jobs = {Job{"rename fails", {{"true"}}, nullptr, [] { return false; }},
                             Job{"input fails", {{"true"}}, [] { return false; }, nullptr}};
    const auto failures = runJobs(jobs, 2, scratch());
    ASSERT_EQ(failures.size(), 2u);
    const std::string all = failures[0] + "\n" + failures[1];
    EXPECT_NE(all.find("rename fails: could not be put in place"), std::string::npos) << all;
    EXPECT_NE(all.find("input fails: cannot prepare its input"), std::string::npos) << all;
}

TEST(ProcessPool, ArgumentsReachTheProgramUntouchedByAnyShell) {
    // test(1) compares its arguments itself: a shell would have expanded the glob and the variable.
    std::vector<Job> jobs = {Job{"literal", {{"test", "*$HOME;x", "=", "*$HOME;x"}}, nullptr, nullptr}};
    EXPECT_TRUE(runJobs(jobs, 1, scratch()).empty());
}

}  // namespace
