/*
 * Checks which files a rebuild may skip, and the hash that tells one set of inputs from another.
 * Paths and keys go into one cache, which saves them to a state file, and a second cache reads
 * them back and compares them with the files on disk. The cache tests work in a temporary
 * directory of their own, while the hash test touches no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuildCache.h"

namespace {

namespace fs = std::filesystem;

class BuildCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // The seed and the test name together keep the fixture's tests out of each other's
        // directories.
        dir_ = fs::temp_directory_path() /
               ("assetgen-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed skips TearDown, so leftovers are cleared here; removing a missing
        // directory is no error.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pack" / "sub");
    }
    void TearDown() override { fs::remove_all(dir_); }
    void writeFile(const std::string& relative, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next check. An existing file is truncated.
        std::ofstream(dir_ / "pack" / relative, std::ios::binary) << bytes;
    }
    std::string pack() const { return (dir_ / "pack").string(); }
    std::string state() const { return (dir_ / "state.tsv").string(); }
    fs::path dir_;
};

TEST_F(BuildCacheTest, AFileIsUpToDateOnlyWithItsKeyAndItsBytes) {
    writeFile("sub/a.mp3", "ID3...");
    {
        // The block ends this cache's life, so the second one can know the entries only from the
        // state file.
        assetgen::BuildCache cache(state());
        EXPECT_FALSE(cache.upToDate(pack(), "sub/a.mp3", "k1"));  // never made
        cache.record("sub/a.mp3", "k1");
        cache.record("gone.png", "k2");
        ASSERT_TRUE(cache.save());
    }
    assetgen::BuildCache reloaded(state());
    EXPECT_TRUE(reloaded.upToDate(pack(), "sub/a.mp3", "k1"));
    EXPECT_FALSE(reloaded.upToDate(pack(), "sub/a.mp3", "k9"));  // the manifest changed
    EXPECT_FALSE(reloaded.upToDate(pack(), "gone.png", "k2"));   // the file was deleted
    writeFile("sub/a.mp3", "");
    EXPECT_FALSE(reloaded.upToDate(pack(), "sub/a.mp3", "k1"));  // an interrupted write left it empty
}

TEST_F(BuildCacheTest, KeepOnlyForgetsFilesNoLongerInThePack) {
    writeFile("a.png", "x");
    writeFile("b.png", "x");
    assetgen::BuildCache cache(state());
    cache.record("a.png", "1");
    cache.record("b.png", "2");
    cache.keepOnly({{"b.png", true}});
    EXPECT_FALSE(cache.upToDate(pack(), "a.png", "1"));
    EXPECT_TRUE(cache.upToDate(pack(), "b.png", "2"));
}

TEST(Hasher, SeparatesItsParts) {
    // Both sides join to "abc", so plain concatenation would give equal hashes.
    EXPECT_NE(assetgen::Hasher().add(std::string("ab")).add(std::string("c")).hex(),
              assetgen::Hasher().add(std::string("a")).add(std::string("bc")).hex());
    // Without this check a hash that differs on each run would pass the one above.
    EXPECT_EQ(assetgen::Hasher().add(std::string("x")).hex(), assetgen::Hasher().add(std::string("x")).hex());
}

}  // namespace
