// pantrio-sim loads the SDL family only for a screenshot and libcurl only for a request on line, from
// the modules beside the program, and says so clearly when a module cannot be loaded.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/resources/TempFolder.h"
#include "tests/support/ShellFiles.h"

#ifndef PANTRIO_SIM_BINARY
#error "PANTRIO_SIM_BINARY must name the built pantrio-sim"
#endif

namespace {

namespace fs = std::filesystem;

using pantrio::test::quoted;
using pantrio::test::readFile;
using pantrio::test::writeFile;

struct Outcome {
    int code = -1;
    std::string err;
    std::string loaderLog;  // every file the dynamic loader opened, from LD_DEBUG=files
};

class SimModulesTest : public ::testing::Test {
protected:
    // Runs `binary` on `script` from the working folder `from`, with the loader logging its files.
    Outcome run(const fs::path& binary, const std::string& script, const fs::path& from,
                const std::string& extraArgs = "") {
        writeFile(dir_ / "run.script", script);
        const fs::path logs = dir_ / "loader";
        fs::create_directories(logs);
        const std::string command = "cd " + quoted(from.string()) +
                                    " && LD_DEBUG=files LD_DEBUG_OUTPUT=" + quoted((logs / "log").string()) +
                                    " " + quoted(binary.string()) + " --seed 1 --clock 1700000000 " +
                                    extraArgs + " --script " + quoted((dir_ / "run.script").string()) +
                                    " --trace " + quoted((dir_ / "trace.jsonl").string()) +
                                    " > /dev/null 2> " + quoted((dir_ / "stderr.txt").string());
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.err = readFile(dir_ / "stderr.txt");
        for (const auto& entry : fs::directory_iterator(logs)) {
            outcome.loaderLog += readFile(entry.path());
        }
        fs::remove_all(logs);
        return outcome;
    }

    testing_support::TempFolder scratch_;  // removed with the test
    const fs::path dir_{scratch_.path()};
};

bool loaded(const Outcome& run, const std::string& file) {
    return run.loaderLog.find("file=" + file) != std::string::npos;
}

TEST_F(SimModulesTest, TheSdlFamilyIsLoadedOnlyForAScreenshotAndCurlOnlyForARequest) {
    struct Case {
        const char* name;
        std::string script;
        std::string args;
        bool screenshot;
        bool request;
    };
    const fs::path shot = dir_ / "shot.png";
    // Port 9 refuses at once: the request is made and fails without waiting on any network.
    const std::string online = "--network on --goods-url http://127.0.0.1:9/list";
    const std::vector<Case> cases = {
        {"a run without a screenshot", "wait 1.5\ndump\n", "", false, false},
        {"a run with one", "wait 1.5\nscreenshot " + shot.string() + "\ndump\n", "", true, false},
        {"a run on line that makes a request", "wait 3\nwait-net 5\ndump\n", online, false, true},
    };
    const fs::path folder = fs::canonical(PANTRIO_SIM_BINARY).parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(shot);
        const Outcome outcome = run(PANTRIO_SIM_BINARY, c.script, dir_, c.args);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        ASSERT_FALSE(outcome.loaderLog.empty()) << "the loader wrote no log";
        EXPECT_EQ(loaded(outcome, (folder / "pantrio-sim-screenshot.so").string()), c.screenshot);
        EXPECT_EQ(loaded(outcome, "libSDL2-2.0.so.0"), c.screenshot);
        EXPECT_EQ(loaded(outcome, "libSDL2_image-2.0.so.0"), c.screenshot);
        EXPECT_EQ(fs::exists(shot), c.screenshot);
        EXPECT_EQ(loaded(outcome, (folder / "pantrio-sim-net.so").string()), c.request);
        EXPECT_EQ(loaded(outcome, "libcurl.so.4"), c.request);
    }
}

// A program whose module is missing fails the screenshot with a line naming the file it looked for,
// beside the program, even when the working folder holds a module of that name.
TEST_F(SimModulesTest, AMissingModuleIsAClearErrorAndTheWorkingFolderIsNotSearched) {
    const fs::path lone = dir_ / "lone";
    fs::create_directories(lone);
    fs::copy_file(PANTRIO_SIM_BINARY, lone / "pantrio-sim");
    const fs::path moduleFolder = fs::path(PANTRIO_SIM_BINARY).parent_path();
    ASSERT_TRUE(fs::exists(moduleFolder / "pantrio-sim-screenshot.so"));

    const Outcome withShot =
        run(lone / "pantrio-sim", "screenshot " + (dir_ / "shot.png").string() + "\n", moduleFolder);
    EXPECT_NE(withShot.code, 0);
    EXPECT_NE(withShot.err.find("cannot load the module " + (lone / "pantrio-sim-screenshot.so").string()),
              std::string::npos)
        << withShot.err;
    EXPECT_FALSE(loaded(withShot, "libSDL2-2.0.so.0"));
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));

    // On line, the requests fail as off line and the run goes on.
    const Outcome online = run(lone / "pantrio-sim", "wait 3\nwait-net 5\ndump\n", moduleFolder,
                               "--network on --goods-url http://127.0.0.1:9/list");
    EXPECT_EQ(online.code, 0) << online.err;
    EXPECT_NE(online.err.find("requests fail as off line: cannot load the module " +
                              (lone / "pantrio-sim-net.so").string()),
              std::string::npos)
        << online.err;
    EXPECT_FALSE(loaded(online, "libcurl.so.4"));

    const Outcome without = run(lone / "pantrio-sim", "wait 1\ndump\n", moduleFolder);
    EXPECT_EQ(without.code, 0) << without.err;
    EXPECT_EQ(without.err.find("cannot load"), std::string::npos) << without.err;
}

}  // namespace
