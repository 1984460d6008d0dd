// The key-value store against a hostile disk: a file cut short at every byte, random bytes, a folder
// in its place, a read-only folder, a full disk during a flush and a process killed during one.
// Afterwards the store holds the old or the new contents, never a mix, and a file it cannot read
// gives the defaults with one log line.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::KeyValueStore;

class StoreFaultsTest : public ::testing::Test {
protected:
    StoreFaultsTest() { trace.setRecording(true); }

    std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(files, trace, log); }

    // Writes a store of three values through the store itself and returns the file's bytes.
    std::string storedFile(int childId, const std::string& name) {
        auto store = open();
        store->setInt("childId", childId);
        store->setBool("particle_1", false);
        store->setString("name", name);
        EXPECT_TRUE(store->flush());
        store.reset();
        return writable.read(KeyValueStore::kFileName);
    }

    std::size_t logLines() {
        std::size_t n = 0;
        for (const std::string& line : trace.lines()) {
            n += line.find(R"("ev":"log")") != std::string::npos ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder writable;
    engine::FileUtils files{"", writable.path()};
    engine::Trace trace;
    engine::Log log{trace.logSink()};
};

TEST_F(StoreFaultsTest, AFileCutShortAtAnyByteReadsWholeOrAsDefaultsWithOneLogLine) {
    const std::string full = storedFile(7, "Ana");
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        writable.write(KeyValueStore::kFileName, full.substr(0, cut));
        trace.clearLines();
        auto store = open();
        const int child = store->intValue("childId", 0);
        if (child == 7) {
            // Only the last line break can go without losing a value.
            EXPECT_EQ(store->stringValue("name", ""), "Ana");
            EXPECT_FALSE(store->boolValue("particle_1", true));
            EXPECT_EQ(logLines(), 0u);
        } else {
            EXPECT_EQ(child, 0);
            EXPECT_EQ(store->stringValue("name", "-"), "-");
            EXPECT_TRUE(store->boolValue("particle_1", true));
            EXPECT_EQ(logLines(), 1u);
        }
    }
}

TEST_F(StoreFaultsTest, RandomBytesReadAsDefaultsWithOneLogLine) {
    std::mt19937 random(13);
    for (int round = 0; round < 200; ++round) {
        std::string junk(random() % 300, '\0');
        for (char& c : junk) {
            c = static_cast<char>(random());
        }
        writable.write(KeyValueStore::kFileName, junk);
        trace.clearLines();
        auto store = open();
        EXPECT_EQ(store->intValue("childId", -1), -1);
        EXPECT_LE(logLines(), 1u);
    }
}

TEST_F(StoreFaultsTest, AFolderInPlaceOfTheFileGivesDefaultsAndAFailedFlushThatSaysSo) {
    std::filesystem::create_directory(writable.path() + KeyValueStore::kFileName);
    auto store = open();
    EXPECT_EQ(store->intValue("childId", 0), 0);
    EXPECT_EQ(logLines(), 1u);
    store->setInt("childId", 4);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(std::filesystem::is_directory(writable.path() + KeyValueStore::kFileName));
    EXPECT_FALSE(std::filesystem::exists(writable.path() + KeyValueStore::kFileName + std::string(".new")));
}

TEST_F(StoreFaultsTest, AReadOnlyFolderKeepsTheOldFileAndTheFlushFails) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; the full-disk case covers a refused write";
    }
    const std::string old = storedFile(7, "Ana");
    ::chmod(writable.path().c_str(), 0555);
    auto store = open();
    store->setInt("childId", 8);
    EXPECT_FALSE(store->flush());
    ::chmod(writable.path().c_str(), 0755);
    EXPECT_EQ(writable.read(KeyValueStore::kFileName), old);
}

// A child process whose files may not grow past a few bytes: the disk is full for it.
TEST_F(StoreFaultsTest, AFullDiskDuringAFlushKeepsTheOldFile) {
    const std::string old = storedFile(7, "Ana");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a refused write, not a killed process
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto store = open();
        store->setString("name", std::string(4096, 'x'));
        ::_exit(store->flush() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the flush said it wrote";
    EXPECT_EQ(writable.read(KeyValueStore::kFileName), old);
    EXPECT_FALSE(std::filesystem::exists(writable.path() + KeyValueStore::kFileName + std::string(".new")));
    trace.clearLines();
    EXPECT_EQ(open()->intValue("childId", 0), 7);
    EXPECT_EQ(logLines(), 0u);
}

// A child flushes two large contents in turn without end and is killed at a random moment: the file
// is always one of them whole.
TEST_F(StoreFaultsTest, AProcessKilledDuringAFlushLeavesTheOldOrTheNewContents) {
    storedFile(1, std::string(200000, 'a'));
    std::mt19937 random(5);
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto store = open();
            for (int i = 2;; ++i) {
                store->setInt("childId", i);
                store->setString("name", std::string(200000, static_cast<char>('a' + i % 26)));
                store->flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        trace.clearLines();
        auto store = open();
        const int child = store->intValue("childId", 0);
        ASSERT_GE(child, 1) << "round " << round << ": the file did not read";
        EXPECT_EQ(store->stringValue("name", ""),
                  std::string(200000, static_cast<char>('a' + (child == 1 ? 0 : child % 26))));
        EXPECT_EQ(logLines(), 0u);
    }
}

}  // namespace
