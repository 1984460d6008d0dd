// pantrio-sim as a program: the command line, exit codes, where the trace goes, and byte-identical
// traces for the same seed, clock and script.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/resource.h>
#include <sys/stat.h>  // mkfifo
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/resources/ImageBytes.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/support/ShellFiles.h"

#ifndef PANTRIO_SIM_BINARY
#error "PANTRIO_SIM_BINARY must name the built pantrio-sim"
#endif
#ifndef PANTRIO_ASSET_PACK_DIR
#error "PANTRIO_ASSET_PACK_DIR must name the built asset pack"
#endif

namespace {

namespace fs = std::filesystem;

using pantrio::test::quoted;
using pantrio::test::readFile;
using pantrio::test::writeFile;

// The code starts at -1, which is none of the exit codes the tests expect.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// A scratch folder per test, removed at the end.
class EndToEndTest : public ::testing::Test {
protected:
    fs::path path(const std::string& name) const { return dir_ / name; }

    // Runs pantrio-sim with `args`, the script on standard input when `stdinText` is given, from
    // the working folder `from` when one is given.
    Outcome sim(const std::vector<std::string>& args, const std::string* stdinText = nullptr,
                const fs::path& from = {}) {
        // Every call writes the same two files anew; the Outcome holds copies of their text, so an
        // earlier result stays valid after a later run.
        const fs::path out = path("stdout.txt");
        const fs::path err = path("stderr.txt");
        // The cd happens in the shell that runs the command, so the test's own working folder does
        // not change. With `from` given, the binary and the redirected files need absolute paths,
        // since relative ones would be looked up after the cd.
        std::string command = from.empty() ? "" : "cd " + quoted(from.string()) + " && ";
        command += quoted(PANTRIO_SIM_BINARY);
        for (const std::string& arg : args) {
            // The command goes through a shell, so each argument is quoted to arrive as one word.
            command += " " + quoted(arg);
        }
        if (stdinText != nullptr) {
            // A file rather than a pipe: the whole script is on disk before the program starts, so
            // even one of several megabytes needs nobody to feed it.
            writeFile(path("stdin.txt"), *stdinText);
            command += " < " + quoted(path("stdin.txt").string());
        } else {
            // Reading standard input ends at once here, instead of waiting on the terminal the
            // tests were started from.
            command += " < /dev/null";
        }
        command += " > " + quoted(out.string()) + " 2> " + quoted(err.string());
        const int status = std::system(command.c_str());
        Outcome run;
        // A program ended by a signal gives -1, or 128 plus the signal number when the shell
        // reports it; neither matches an expected 0, 1 or 2.
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = readFile(out);
        run.err = readFile(err);
        return run;
    }

    // Must stay above dir_, which is initialised from it: members are built in the order they are
    // declared.
    testing_support::TempFolder scratch_;  // removed with the test
    const fs::path dir_{scratch_.path()};
};

// A newline at the end adds no empty line: "a\nb\n" gives two lines and an empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A tour of every kind of line that does not need a picture or the network.
constexpr const char* kTour = R"(# a bit of everything
wait 1
tap 640 384
down 100 100
move 120 110
up 140 120
drag 200 200 600 300
drag 600 300 200 200 0.5
back
host analytics hello there
host to-star-game
host levels-info {"childId":7}
app background
wait 0.5
app foreground
app context-lost
wait 0.25
dump
tap 154 487
wait 3
dump
host open-level 1
wait 2
dump
)";

TEST_F(EndToEndTest, TheSameSeedClockAndScriptGiveByteIdenticalTraces) {
    writeFile(path("tour.script"), kTour);
    // Both runs share these arguments and differ just in the trace path, which must therefore not
    // appear in the trace itself.
    const std::vector<std::string> common = {"--seed",     "7",        "--clock",
                                             "1700000000", "--script", path("tour.script").string()};
    std::vector<std::string> first = common;
    first.insert(first.end(), {"--trace", path("first.jsonl").string()});
    std::vector<std::string> second = common;
    second.insert(second.end(), {"--trace", path("second.jsonl").string()});

    const Outcome a = sim(first);
    // Over a second apart, so that anything reading the real clock (even in whole seconds) shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const Outcome b = sim(second);
    // Checked before the comparison, because two runs that failed early could leave equal, empty
    // traces.
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    const std::string traceA = readFile(path("first.jsonl"));
    const std::string traceB = readFile(path("second.jsonl"));
    EXPECT_EQ(traceA, traceB);

    // Every line is one JSON object with the time and the event first; time never goes back.
    const std::vector<std::string> lines = linesOf(traceA);
    ASSERT_FALSE(lines.empty());
    // Starting from 0 also rules out a negative time on the first line.
    double last = 0;
    int dumps = 0;
    for (const std::string& line : lines) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        ASSERT_FALSE(doc.HasParseError()) << line;
        ASSERT_TRUE(doc.IsObject()) << line;
        // Walked by position and not looked up by name, since the order of the members is part of
        // what is tested; rapidjson keeps them in the order of the text.
        auto member = doc.MemberBegin();
        ASSERT_EQ(std::string(member->name.GetString()), "t") << line;
        ASSERT_TRUE(member->value.IsNumber()) << line;
        // Equal times are allowed: several events may fall on the same moment.
        EXPECT_GE(member->value.GetDouble(), last) << line;
        last = member->value.GetDouble();
        ++member;
        ASSERT_EQ(std::string(member->name.GetString()), "ev") << line;
        dumps += std::string(member->value.GetString()) == "dump" ? 1 : 0;
    }
    // One for each dump line in kTour; adding or removing one there changes this number.
    EXPECT_EQ(dumps, 3);
    EXPECT_EQ(a.out, "") << "the trace went to a file, nothing belongs on standard output";
}

// Neither --script nor --trace is given, so this covers what the program does by default with both
// streams.
TEST_F(EndToEndTest, ScriptFromStandardInputAndTraceToStandardOutput) {
    const std::string script = "wait 1\ndump\n";
    const Outcome run = sim({"--seed", "1", "--clock", "1700000000"}, &script);
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> dumps;
    for (const std::string& line : linesOf(run.out)) {
        // Matched in the raw text, so it relies on the trace having no spaces around the colon.
        if (line.find(R"("ev":"dump")") != std::string::npos) {
            dumps.push_back(line);
        }
    }
    ASSERT_EQ(dumps.size(), 1u) << run.out;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It also fixes how the time is written: after "wait 1" it is 1, not 1.0.
    EXPECT_EQ(dumps[0].rfind(R"({"t":1,"ev":"dump",)", 0), 0u) << dumps[0];
    EXPECT_EQ(run.err, "") << "seed and clock were given, nothing to report";
}

TEST_F(EndToEndTest, ADefaultSeedOrClockIsReportedSoTheRunCanBeReplayed) {
    const std::string script = "wait 0.1\n";
    const Outcome run = sim({"--trace", path("t.jsonl").string()}, &script);
    ASSERT_EQ(run.code, 0) << run.err;
    // Just the option names are matched, not their values, because the test does not know which
    // seed and clock the run took.
    EXPECT_NE(run.err.find("this run is --seed "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" --clock "), std::string::npos) << run.err;
}

TEST_F(EndToEndTest, AMalformedLineStopsBeforeAnythingRunsWithExitTwo) {
    writeFile(path("bad.script"), "wait 1\n\n# fine so far\ntap 10\ndump\n");
    const Outcome run = sim({"--seed", "1", "--clock", "1", "--script", path("bad.script").string(),
                             "--trace", path("t.jsonl").string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("line 4: missing argument; usage: tap X Y"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(path("t.jsonl")), "") << "nothing may run before the script is known to be good";

    // The names of scenes are the game's: an unknown one is found before the boot as well.
    writeFile(path("scene.script"), "wait 1\nscene kitchen 2\n");
    const Outcome scene = sim({"--seed", "1", "--clock", "1", "--script", path("scene.script").string(),
                               "--trace", path("t.jsonl").string()});
    EXPECT_EQ(scene.code, 2);
    EXPECT_NE(scene.err.find("line 2: unknown scene 'kitchen'"), std::string::npos) << scene.err;
    EXPECT_EQ(readFile(path("t.jsonl")), "");
}

TEST_F(EndToEndTest, WrongCommandLinesExitTwoWithUsageAndHelpExitsZero) {
    // One case for each kind of mistake: an unknown option, an option without its value, a value
    // of the wrong form and a stray argument.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frobnicate"}, {"--seed"}, {"--surface", "big"}, {"extra.script"}}) {
        const Outcome run = sim(args);
        EXPECT_EQ(run.code, 2) << args[0];
        EXPECT_NE(run.err.find("usage: pantrio-sim"), std::string::npos) << args[0] << ": " << run.err;
        EXPECT_EQ(run.err.find("--no-auto-movie-end"), std::string::npos) << "a hint, not the whole usage";
        EXPECT_EQ(run.out, "") << args[0];
    }
    // Help that was asked for is a result and goes to standard output; the usage hint after a
    // mistake goes to standard error.
    const Outcome help = sim({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: pantrio-sim"), std::string::npos);
    const Outcome version = sim({"--version"});
    EXPECT_EQ(version.code, 0);
    // The match has to cover the whole output with its newline, so any extra text fails.
    // "pantrio-sim 1.2 (commit 0123456789ab+)" would pass, as would "unknown" in place of the
    // digits.
    EXPECT_TRUE(std::regex_match(version.out,
                                 std::regex(R"(pantrio-sim [0-9.]+ \(commit ([0-9a-f]{12}\+?|unknown)\)\n)")))
        << version.out;
}

// Files that cannot be used give 1, while a wrong command line or script text gives 2; the table
// of bad inputs below keeps to the same split.
TEST_F(EndToEndTest, FilesThatCannotBeReadOrWrittenExitOne) {
    const Outcome noScript =
        sim({"--seed", "1", "--clock", "1", "--script", path("missing.script").string()});
    EXPECT_EQ(noScript.code, 1);
    // Just the file name is looked for, which leaves the rest of the wording free to change.
    EXPECT_NE(noScript.err.find("missing.script"), std::string::npos) << noScript.err;

    // A valid script, so that the trace path is the one thing that can fail.
    const std::string script = "wait 0.1\n";
    const Outcome noTrace =
        sim({"--seed", "1", "--clock", "1", "--trace", path("no/such/dir/t.jsonl").string()}, &script);
    EXPECT_EQ(noTrace.code, 1);
    EXPECT_NE(noTrace.err.find("t.jsonl"), std::string::npos) << noTrace.err;
}

// Whatever a user or a fuzzer hands the simulator, it ends with a short message naming the
// problem and a non-zero exit: never a crash, a hang, a silent run or a terminal full of bytes.
TEST_F(EndToEndTest, BadArgumentsAndScriptBytesGiveAClearMessageAndANonZeroExit) {
    // What the cases below point at: a folder in place of a script, a folder with nothing of a
    // pack in it and a plain file in place of a folder.
    fs::create_directory(path("folder"));
    fs::create_directory(path("empty-pack"));
    writeFile(path("a-file"), "x");
    // No one opens this for writing, so an ordinary open for reading would wait without end. A
    // program that does not look at the file type first makes the test hang.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // `what` labels a failure, `args` follow the common arguments, and `says` must occur somewhere
    // in standard error. `script` is put on standard input even when it is empty or the case names
    // a script file of its own.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string script;
        int code;
        std::string says;
    };
    // Several numbers sit just past a limit. 253402300800 is the first second of the year 10000.
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38, whereas -2e6 fits
    // a float and is refused for its distance. Text holding a NUL byte needs the constructor with
    // a length, because the plain one stops at the NUL. Unprintable bytes are expected back in
    // escaped form, so `says` spells out a backslash, an x and two digits.
    const std::vector<Case> cases = {
        {"a script that is a folder", {"--script", path("folder").string()}, "", 1, "it is a folder"},
        // A file whose every read fails (reading the process's memory at offset 0 gives EIO): an
        // error, not an empty script that exits 0.
        {"a script whose read fails", {"--script", "/proc/self/mem"}, "", 1, "cannot be read"},
        {"a script that is a FIFO with no writer", {"--script", path("fifo").string()}, "", 1, "is a FIFO"},
        {"a script that is an endless device", {"--script", "/dev/zero"}, "", 1, "is a character device"},
        {"a pack that is not there",
         {"--assets", path("nothing").string()},
         "wait 0.1\n",
         1,
         "does not exist"},
        {"a pack that is a file", {"--assets", path("a-file").string()}, "wait 0.1\n", 1, "is not a folder"},
        {"a folder that is not a pack",
         {"--assets", path("empty-pack").string()},
         "wait 0.1\n",
         1,
         "is not an asset pack"},
        {"a clock at the end of time", {"--clock", "9223372036854775807"}, "", 2, "--clock wants"},
        {"a clock past the year 9999", {"--clock", "253402300800"}, "", 2, "--clock wants"},
        {"a seed far too big", {"--seed", "1e300"}, "", 2, "--seed wants"},
        {"a surface of too many digits", {"--surface", "99999999999999999999x1"}, "", 2, "--surface wants"},
        {"a binary option", {std::string("--\x01\xff", 4)}, "", 2, "unknown option '--\\x01"},
        {"a coordinate past the float range", {}, "tap 1e300 0\n", 2, "line 1: '1e300' is farther"},
        {"a coordinate far off screen", {}, "drag 0 0 0 -2e6\n", 2, "'-2e6' is farther"},
        {"not a number", {}, "tap nan 0\n", 2, "'nan' is not a number"},
        {"an endless wait", {}, "wait inf\n", 2, "'inf' is not a number"},
        {"a wait of 1e300 seconds", {}, "wait 1e300\n", 2, "more than a day"},
        {"binary bytes",
         {},
         std::string("wait 1\n\x01\x02\xfe\x7f\n", 11),
         2,
         "line 2: unknown command '\\x01\\x02"},
        {"a NUL byte in a file name",
         {},
         std::string("screenshot a\0b.png\n", 17),
         2,
         "line 1: holds a NUL byte"},
        {"a line of four megabytes", {}, "tap " + std::string(4 << 20, '7') + " 0\n", 2, "line 1: '7777"},
        {"a screenshot below a file",
         {},
         "screenshot " + path("a-file").string() + "/shot.png\n",
         1,
         "screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's own arguments come last, so a case about --seed or --clock gives that option
        // a second time and expects the later value to be examined.
        std::vector<std::string> args = {"--seed",     "1",       "--clock",
                                         "1700000000", "--trace", path("t.jsonl").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = sim(args, &c.script);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Matters most for the four-megabyte line, of which the message may quote just a
        // beginning.
        EXPECT_LT(run.err.size(), 2000u) << "a message, not the input echoed back";
    }
}

// The most memory a run of pantrio-sim with `args` and `script` took, in kilobytes.
long peakKilobytes(const std::vector<std::string>& args, const fs::path& script) {
    // Forked here instead of using sim(), because wait4 gives the usage of this one child. The
    // total that getrusage keeps for finished children holds the largest run so far, which would
    // hide a smaller one after it.
    const pid_t child = ::fork();
    // The child must not return into the test framework. If execv fails, _exit(127) ends the copy
    // without running the parent's exit handlers, and the parent sees a failed run.
    if (child == 0) {
        std::vector<std::string> all = {PANTRIO_SIM_BINARY, "--script", script.string()};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers lead into the strings of `all`, which must therefore not change or go
        // away before execv; execv wants mutable pointers, hence data().
        std::vector<char*> argv;
        for (std::string& a : all) {
            argv.push_back(a.data());
        }
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // A failed fork, a failed wait, a signal and a non-zero exit all end as -1, which cannot be
    // taken for an amount of memory.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    // Linux gives this value in kilobytes; other systems may use another unit.
    return usage.ru_maxrss;
}

// A 73-byte picture that declares 16000 x 16000 pixels, with the first bytes of their image data
// (16 bytes of the deflated zero rows), so that a decoder takes it and sets out to fill them.
std::string giantPicture() {
    using namespace testing_support;
    // The 73 bytes are 8 of signature, 25 of IHDR, 28 of IDAT and 12 of IEND, each chunk having 12
    // bytes around its data. At four bytes a pixel the declared size comes to 1,024,000,000 bytes.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           pngChunk("IHDR", be32(16000) + be32(16000) + bytes({8, 6, 0, 0, 0})) +
           pngChunk("IDAT", bytes({0x78, 0xda, 0xed, 0xc1, 0x31, 0x01, 0x00, 0x00, 0x00, 0xc2, 0xa0, 0xf5,
                                   0x4f, 0xed, 0x6b, 0x08})) +
           pngChunk("IEND", "");
}

// The giant picture in the icon cache: drawing it would take a gigabyte. Refused before any
// renderer sees it, it leaves the run's peak memory as it was.
TEST_F(EndToEndTest, AHostileIconInTheCacheLeavesThePeakMemoryAsItWas) {
    // Has to be 32 lowercase hex digits and ".png": the feed passes over any other name, and the
    // test would then succeed without the picture being looked at.
    const std::string icon = "0123456789abcdef0123456789abcdef.png";
    // The screenshot forces the scene to be drawn, which is when memory for a picture of the
    // declared size would be taken.
    writeFile(path("shot.script"), "wait 2\nscreenshot " + path("shot.png").string() + "\n");
    long peaks[2] = {};
    // The ordinary picture goes first and gives the figure to compare with; the bool serves as the
    // index, 0 for plain and 1 for the giant.
    for (const bool hostile : {false, true}) {
        // A writable folder for each run, so that nothing the first one stored reaches the second.
        // The icon has the same name in both, which leaves its bytes as the difference.
        const fs::path device = path(hostile ? "hostile" : "plain");
        fs::create_directories(device / "imageCache");
        writeFile(device / "imageCache" / icon,
                  hostile ? giantPicture() : testing_support::pngPicture(80, 80));
        peaks[hostile] = peakKilobytes({"--seed", "1", "--clock", "1700000000", "--writable", device.string(),
                                        "--trace", path("t.jsonl").string()},
                                       path("shot.script"));
        // Without this a failed run, which gives -1, would pass the comparison below.
        ASSERT_GT(peaks[hostile], 0) << "the run failed";
    }
    // The 32 MB allow for ordinary variation between runs; filling the giant picture would add
    // about 1,000,000 KB, far beyond that.
    EXPECT_LT(peaks[1], peaks[0] + 32 * 1024) << "peak " << peaks[1] << " KB against " << peaks[0] << " KB";
}

TEST_F(EndToEndTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // Were the three bytes taken as part of the first word, "wait" would be an unknown command and
    // the exit code 2. The last escape ends where it does because w is not a hex digit; a script
    // starting with "dump" or "back" would need the literal split there.
    const std::string script = "\xEF\xBB\xBFwait 0.1\ndump\n";
    const Outcome run = sim({"--seed", "1", "--clock", "1700000000"}, &script);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find(R"("ev":"dump")"), std::string::npos);

    // The same script replayed with the scene checks.
    const Outcome checked = sim({"--check", "--seed", "1", "--clock", "1700000000"}, &script);
    EXPECT_EQ(checked.code, 0) << checked.err;
}

// With the checks the run is the same run: the trace (on standard output without --trace), the
// screenshots, scene lines; a broken line is refused before the game boots.
TEST_F(EndToEndTest, WithTheChecksTheTraceAndScreenshotsAreAsWithoutThem) {
    // Nothing here creates the "shots" folder, so the program has to make it for the screenshot.
    const std::string script = "wait 1.5\nscreenshot " + path("shots/menu.png").string() + "\ndump\n";
    const std::vector<std::string> world = {"--seed", "1", "--clock", "1700000000"};
    const Outcome plain = sim(world, &script);
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_TRUE(fs::exists(path("shots/menu.png")));
    // Removed so that the size check further down cannot be met by the picture of the first run.
    fs::remove_all(path("shots"));
    std::vector<std::string> checkedArgs = world;
    checkedArgs.push_back("--check");
    const Outcome checked = sim(checkedArgs, &script);
    ASSERT_EQ(checked.code, 0) << checked.err;
    // There is no --trace in either run, so standard output is the trace and this compares it byte
    // for byte.
    EXPECT_EQ(checked.out, plain.out);
    EXPECT_NE(checked.out.find(R"("ev":"dump")"), std::string::npos);
    // The pictures themselves are not compared; the size merely shows that the checked run wrote a
    // real one.
    EXPECT_GT(fs::file_size(path("shots/menu.png")), 1000u);
    EXPECT_EQ(checked.err.find("no renderer"), std::string::npos) << checked.err;

    // The accepted script shows scenes with two numbers, one number and none, and a comment after
    // the arguments. The refused ones have an unknown scene, a missing number, a word in place of
    // a number, and a wait without its time after a valid line.
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"wait 1\nscene checkout 3 5\nwait 1\nscene quiz 2 # a comment\nwait 1\nscene main-menu\nwait 1\n",
         0},
        {"wait 1\nscene nowhere\n", 2},
        {"scene checkout 3\n", 2},
        {"scene checkout x 5\n", 2},
        {"tap 1 2\nwait\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string text = c.script;
        const Outcome run = sim(checkedArgs, &text);
        EXPECT_EQ(run.code, c.code) << run.err;
        // The trace would be on standard output, so an empty one means that not even the valid
        // first line of a refused script was carried out.
        EXPECT_EQ(run.out.empty(), c.code != 0) << "a refused script runs nothing";
    }
}

TEST_F(EndToEndTest, ASceneLineWhoseFirstSceneNeverComesSaysSo) {
    const std::string script = "scene toys\nwait 1\n";
    const Outcome run = sim({"--seed", "1", "--clock", "1700000000", "--no-auto-movie-end"}, &script);
    // A scene that is never reached is a warning: the script itself was fine, so the exit code
    // stays 0.
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("'scene toys' never took effect"), std::string::npos) << run.err;
    // The same script without --no-auto-movie-end: now the scene line takes effect, the warning is
    // gone and the toys layer shows up in the trace.
    const Outcome reached = sim({"--seed", "1", "--clock", "1700000000"}, &script);
    EXPECT_EQ(reached.err.find("never took effect"), std::string::npos) << reached.err;
    EXPECT_NE(reached.out.find(R"("layer":"BuyToysLayer")"), std::string::npos);
}

// The asset pack named relative to the working folder, as a user types it: every picture, atlas
// and sound is found, the atlases' pictures beside their lists too.
TEST_F(EndToEndTest, ARelativeAssetPackFindsEveryAsset) {
    // For a pack at /build/pack the program runs in /build and is given "pack". The macro must not
    // end in a slash, because filename() would then be empty.
    const fs::path pack = fs::path(PANTRIO_ASSET_PACK_DIR);
    // The last wait outlasts the store intro, whose fade into the chooser is over about 5 s after
    // it starts.
    const std::string script = "wait 1.5\ntap 690 350\nwait 6\n";
    const Outcome run = sim({"--seed", "1", "--clock", "1700000000", "--assets", pack.filename().string()},
                            &script, pack.parent_path());
    ASSERT_EQ(run.code, 0) << run.err;
    // Without this check a run that stopped early and loaded little would also report nothing
    // missing.
    EXPECT_NE(run.out.find(R"("layer":"NewChooseLayer")"), std::string::npos)
        << "the tour reached the chooser";
    // Missing assets are reported in the trace and do not change the exit code checked above, so
    // they have to be looked for here. The failure text is cut to 2000 characters.
    EXPECT_EQ(run.out.find(R"("ev":"missing")"), std::string::npos) << run.out.substr(0, 2000);
}

}  // namespace
