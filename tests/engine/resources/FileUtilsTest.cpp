#include "engine/resources/FileUtils.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::FileUtils;
using testing_support::TempFolder;

class FileUtilsTest : public ::testing::Test {
protected:
    // Both folders must be declared before files, since members are initialised in this order and
    // files takes their paths.
    TempFolder assets;
    TempFolder writable;
    FileUtils files{assets.path(), writable.path()};
};

TEST_F(FileUtilsTest, LooksInTheAssetPackFirstThenTheWritableFolder) {
    const std::string packed = assets.write("both.txt", "pack");
    writable.write("both.txt", "writable");
    const std::string written = writable.write("imageCache/abc.png", "icon");

    EXPECT_EQ(files.fullPath("both.txt"), packed);
    EXPECT_EQ(files.fullPath("imageCache/abc.png"), written);
    EXPECT_EQ(files.fullPath(written), written);  // absolute names as they are
    EXPECT_EQ(files.fullPath("nowhere.png"), "");
    // An absolute name is returned unchanged only if the file exists; otherwise the result is
    // empty, as for a relative one.
    EXPECT_EQ(files.fullPath(writable.path() + "nowhere.png"), "");
    EXPECT_EQ(files.fullPath(""), "");
    EXPECT_TRUE(files.exists("both.txt"));
    EXPECT_FALSE(files.exists("nowhere.png"));
    EXPECT_EQ(files.readFile("both.txt"), "pack");
}

// What may be handed to a backend that opens it: a regular file, wherever it is found; in the
// writable folder (where downloads change) looked at each time.
TEST_F(FileUtilsTest, ARegularFileIsLocatedAndNothingElse) {
    const std::string packed = assets.write("sound.mp3", "mp3");
    const std::string written = writable.write("icon.png", "png");
    std::filesystem::create_directories(assets.path() + "folder.mp3");
    ASSERT_EQ(::mkfifo((assets.path() + "pipe.mp3").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((writable.path() + "pipe.png").c_str(), 0600), 0);
    const std::string deeper = assets.write("BuyClothes/audio/coat.mp3", "mp3");
    std::filesystem::create_symlink(packed, assets.path() + "linked.mp3");
    std::filesystem::create_symlink("/dev/zero", assets.path() + "zero.mp3");
    // The pack's folders are listed for names of plain folders; the others are looked at on disk.
    const struct {
        std::string name;
        std::string path;  // "" when refused
    } cases[] = {
        {"sound.mp3", packed},
        {"BuyClothes/audio/coat.mp3", deeper},
        {"linked.mp3", assets.path() + "linked.mp3"},
        {"./sound.mp3", assets.path() + "./sound.mp3"},
        {"BuyClothes/../sound.mp3", assets.path() + "BuyClothes/../sound.mp3"},
        {"icon.png", written},
        {written, written},
        {"folder.mp3", ""},
        {"BuyClothes", ""},
        {"BuyClothes/audio/", ""},
        {"pipe.mp3", ""},
        {"zero.mp3", ""},
        {"pipe.png", ""},
        {writable.path() + "pipe.png", ""},
        {"nowhere.mp3", ""},
        {"BuyClothes/nowhere.mp3", ""},
        {"nowhere/coat.mp3", ""},
        {"sound.mp3/coat.mp3", ""},
        {"", ""},
    };
    for (int round = 0; round < 2; ++round) {  // the second from what the first remembered
        for (const auto& c : cases) {
            std::string out = "room";
            EXPECT_EQ(files.locateRegularFile(c.name, out), !c.path.empty()) << c.name;
            EXPECT_EQ(out, c.path) << c.name;
        }
    }
    std::filesystem::remove(written);
    ASSERT_EQ(::mkfifo(written.c_str(), 0600), 0);
    std::string out;
    EXPECT_FALSE(files.locateRegularFile("icon.png", out)) << "a download that became a FIFO";
    // A file added to a folder of the pack after it was listed is found on disk.
    const std::string added = assets.write("BuyClothes/audio/hat.mp3", "mp3");
    EXPECT_TRUE(files.locateRegularFile("BuyClothes/audio/hat.mp3", out));
    EXPECT_EQ(out, added);
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndFailsOnMissingFilesAndFolders) {
    // The explicit length of 6 keeps the bytes after the zero. The line ending and the 0xFF must
    // also come back unchanged.
    const std::string binary("a\0b\r\n\xff", 6);
    assets.write("bin.dat", binary);
    assets.write("sub/x.txt", "x");
    EXPECT_EQ(files.readFile("bin.dat"), binary);
    EXPECT_EQ(files.readFile("missing.dat"), std::nullopt);
    // A folder gives no value, which a caller can tell from an empty file.
    EXPECT_EQ(files.readFile("sub"), std::nullopt);
}

// A pack file, a script or the settings: only a regular file is read, and a read error is an error.
TEST_F(FileUtilsTest, OnlyRegularFilesAreReadAndAFailedReadIsNoShortFile) {
    ASSERT_EQ(::mkfifo((assets.path() + "pipe.plist").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", assets.path() + "zero.png");
    std::filesystem::create_symlink("/proc/self/mem", assets.path() + "mem.plist");
    assets.write("big.plist", std::string(5000, 'x'));
    struct Case {
        const char* name;
        std::size_t limit;
        const char* says;
    };
    for (const Case& c :
         {Case{"pipe.plist", FileUtils::kMaxReadBytes, "is a FIFO, not a regular file"},
          Case{"zero.png", FileUtils::kMaxReadBytes, "is a character device, not a regular file"},
          Case{"mem.plist", FileUtils::kMaxReadBytes, "cannot be read: Input/output error"},
          Case{"sub", FileUtils::kMaxReadBytes, "is a folder, not a regular file"},
          Case{"gone.plist", FileUtils::kMaxReadBytes, "is not found"},
          Case{"big.plist", 4096, "is larger than 4096 bytes"}}) {
        SCOPED_TRACE(c.name);
        assets.write("sub/x.txt", "x");
        const engine::FileRead read = files.read(c.name, c.limit);
        EXPECT_EQ(read.data, std::nullopt);
        EXPECT_EQ(read.problem, c.says);
    }
    EXPECT_EQ(files.read("big.plist", 5000).data, std::string(5000, 'x'));
}

// The head of a file: its first bytes, a shorter file whole; what a whole read refuses (not a
// regular file, over the limit) is refused here too.
TEST_F(FileUtilsTest, TheHeadOfAFileIsItsFirstBytesUnderTheSameRefusals) {
    assets.write("long.dat", std::string(70000, 'a') + "b");
    assets.write("short.dat", "abc");
    ASSERT_EQ(::mkfifo((assets.path() + "pipe.png").c_str(), 0600), 0);
    EXPECT_EQ(engine::readRegularFileHead(assets.path() + "long.dat", 100000, 16).data, std::string(16, 'a'));
    EXPECT_EQ(engine::readRegularFileHead(assets.path() + "long.dat", 100000, 70001).data,
              std::string(70000, 'a') + "b");
    EXPECT_EQ(engine::readRegularFileHead(assets.path() + "short.dat", 100000, 16).data, "abc");
    EXPECT_EQ(engine::readRegularFileHead(assets.path() + "pipe.png", 100000, 16).problem,
              "is a FIFO, not a regular file");
    EXPECT_EQ(engine::readRegularFileHead(assets.path() + "long.dat", 4096, 16).problem,
              "is larger than 4096 bytes");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
    const std::string target = writable.path() + "store.json";
    ASSERT_TRUE(files.writeFileAtomically(target, "old"));
    ASSERT_TRUE(files.writeFileAtomically(target, std::string("new\0data", 8)));
    EXPECT_EQ(writable.read("store.json"), std::string("new\0data", 8));
    // The listing would show a temporary file if one had been left beside the target.
    EXPECT_EQ(files.listFolder(writable.path()), (std::vector<std::string>{"store.json"}));

    // Into a folder that does not exist: fails, writes nothing, leaves the old file alone.
    EXPECT_FALSE(files.writeFileAtomically(writable.path() + "no/such/file", "x"));
    EXPECT_EQ(files.listFolder(writable.path()), (std::vector<std::string>{"store.json"}));
}

// A pipe a viewer reads from stays a pipe and gets the bytes; a rename would have left a plain file
// in its place (and, run as root, would do the same to a device such as /dev/full).
TEST_F(FileUtilsTest, AWriteToAPipeGoesIntoThePipeInsteadOfReplacingIt) {
    const std::string pipe = writable.path() + "viewer";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The reader is opened first because opening a pipe for writing can block, or fail, while
    // nobody reads. O_NONBLOCK lets this open return without waiting for a writer.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(engine::writeFileReplacing(pipe, "picture bytes"));
    char got[64] = {};
    // "picture bytes" is 13 bytes long. The buffer starts zeroed, so the text is terminated for
    // the comparison that follows.
    EXPECT_EQ(::read(reader, got, sizeof got), 13);
    EXPECT_STREQ(got, "picture bytes");
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(files.listFolder(writable.path()), (std::vector<std::string>{"viewer"}));
}

TEST_F(FileUtilsTest, FolderOperationsResolveRelativePathsInTheWritableFolder) {
    EXPECT_FALSE(files.isFolder("imageCache/"));
    ASSERT_TRUE(files.createFolder("imageCache/"));
    ASSERT_TRUE(files.createFolder("imageCache/"));  // already there: still fine
    EXPECT_TRUE(files.isFolder(writable.path() + "imageCache"));
    const auto perms = std::filesystem::status(writable.path() + "imageCache").permissions();
    // Only the owner's bits are compared, because those for group and others can depend on the
    // umask of the process.
    EXPECT_EQ(perms & std::filesystem::perms::owner_all, std::filesystem::perms::owner_all);

    writable.write("imageCache/b.png", "b");
    writable.write("imageCache/a.png", "a");
    writable.write("imageCache/c/inner.png", "c");
    // The names come back sorted, although b.png was written first, and the listing does not
    // descend: c appears but not the file inside it.
    EXPECT_EQ(files.listFolder("imageCache"), (std::vector<std::string>{"a.png", "b.png", "c"}));
    EXPECT_TRUE(files.listFolder("imageCache/a.png").empty());
    EXPECT_TRUE(files.listFolder("nowhere").empty());

    EXPECT_TRUE(files.removeFile("imageCache/a.png"));
    // Removing a file that is no longer there reports false.
    EXPECT_FALSE(files.removeFile("imageCache/a.png"));
    EXPECT_EQ(files.listFolder(writable.path() + "imageCache/"), (std::vector<std::string>{"b.png", "c"}));

    // Missing parent folders are created along the way.
    ASSERT_TRUE(files.createFolder(writable.path() + "deep/er/folder"));
    EXPECT_TRUE(files.isFolder("deep/er/folder"));
}

TEST(FileUtils, WritablePathAlwaysEndsInASlash) {
    // The slash is added only when it is missing, so a file name can be appended directly to the
    // path.
    EXPECT_EQ(FileUtils("/a", "/tmp/w").writablePath(), "/tmp/w/");
    EXPECT_EQ(FileUtils("/a", "/tmp/w/").writablePath(), "/tmp/w/");
}

}  // namespace
