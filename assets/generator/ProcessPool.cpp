/*
 * Runs chains of external commands side by side from one loop: free slots are filled from a queue,
 * then the loop blocks until a child ends. That child's exit status decides whether its job goes
 * on to the next step, is finished, or is recorded as failed with its remaining steps dropped. A
 * slot is the path of an error file, and a job holds the same slot from its first step to its end,
 * so two running jobs do not write to one file.
 */
#include "ProcessPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace assetgen {

namespace {

struct Running {
    std::size_t job = 0;
    std::size_t step = 0;
    std::string errorFile;
};

std::string firstLines(const std::string& path) {
    std::ifstream in(path);
    std::string line, text;
    // Joins up to three lines with " | " so that a failure stays on one line; a file that cannot
    // be read gives an empty text.
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {
        text += (text.empty() ? "" : " | ") + line;
    }
    return text;
}

// Starts one command; -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& argv, const std::string& errorFile) {
    // The pointers borrow the strings of argv, which must stay unchanged until posix_spawnp
    // returns; the closing null marks the end of the list.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

std::vector<std::string> runJobs(std::vector<Job>& jobs, int parallel, const std::string& scratchDir) {
    std::vector<std::string> failures;
    std::deque<std::size_t> waiting;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        waiting.push_back(i);
    }
    std::map<pid_t, Running> running;
    std::vector<std::string> freeSlots;
    // At least one slot is made: with none, no job could leave the queue and the outer loop would
    // spin without end.
    for (int i = 0; i < std::max(1, parallel); ++i) {
        freeSlots.push_back(scratchDir + "/stderr-" + std::to_string(i) + ".txt");
    }

    // Launches step `step` of job `job`, or finishes the job when there is no step left.
    auto advance = [&](std::size_t job, std::size_t step, const std::string& slot) -> bool {
        Job& j = jobs[job];
        // Reached after the last command succeeded, or at once for a job without steps. Every
        // false return tells the caller to give the slot back.
        if (step == j.steps.size()) {
            if (j.finish && !j.finish()) {
                failures.push_back(j.label + ": could not be put in place");
            }
            return false;
        }
        const pid_t pid = spawn(j.steps[step], slot);
        if (pid < 0) {
            failures.push_back(j.label + ": cannot run " + j.steps[step][0] + " (" + std::strerror(errno) +
                               ")");
            return false;
        }
        running[pid] = Running{job, step, slot};
        return true;
    };

    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && !freeSlots.empty()) {
            const std::size_t job = waiting.front();
            waiting.pop_front();
            // A job whose start fails has not taken a slot yet, so the next one in the queue is
            // tried at once.
            if (jobs[job].start && !jobs[job].start()) {
                failures.push_back(jobs[job].label + ": cannot prepare its input");
                continue;
            }
            const std::string slot = freeSlots.back();
            freeSlots.pop_back();
            if (!advance(job, 0, slot)) {
                freeSlots.push_back(slot);
            }
        }
        // Here the queue is drained too, so the loop test ends the run instead of waiting for a
        // child that does not exist.
        if (running.empty()) {
            continue;
        }
        int status = 0;
        // Waits for whichever child ends first. That may be a child started elsewhere in the
        // process, which the lookup below passes over.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;  // no children left: nothing more will finish
        }
        const auto it = running.find(pid);
        if (it == running.end()) {
            continue;
        }
        // Copied because the erase ends the life of the map entry, and the slot and step are still
        // needed.
        const Running done = it->second;
        running.erase(it);
        // A child killed by a signal has no exit code and counts as failed.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) {
            failures.push_back(jobs[done.job].label + ": " + jobs[done.job].steps[done.step][0] +
                               " failed: " + firstLines(done.errorFile));
            freeSlots.push_back(done.errorFile);
            continue;
        }
        if (!advance(done.job, done.step + 1, done.errorFile)) {
            freeSlots.push_back(done.errorFile);
        }
    }
    return failures;
}

}  // namespace assetgen
