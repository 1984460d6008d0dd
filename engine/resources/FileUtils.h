#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Every file the engine and the game touch goes through here. Names are looked up in the asset
// pack first, then in the writable folder; absolute paths are taken as they are.
//
//   FileUtils files("/opt/pantrio/assets", "/home/me/.pantrio");
//   std::string path = files.fullPath("s94animalsList.plist");  // "" when not found
//   auto text = files.readFile("s94animalsList.plist");           // nullopt when not readable
//
// Only regular files are read (see `readRegularFile`).
//
// The folder operations (`createFolder`, `listFolder`, `isFolder`, `removeFile`) take an absolute
// path, or a path relative to the writable folder.
// What reading a whole file gave: its bytes, or a short reason why there are none ("is a FIFO, not
// a regular file", "cannot be read: Input/output error", "is larger than 67108864 bytes").
struct FileRead {
    std::optional<std::string> data;
    std::string problem;
};
// Reads the regular file at `path` whole. Anything else (a folder, a FIFO, a device, a socket) is
// refused without waiting on it: a FIFO with no writer would block the game thread for ever. A read
// error is an error, never a short file; a file of more than `limit` bytes is refused rather than
// read until memory runs out.
FileRead readRegularFile(const std::string& path, std::size_t limit);
// As `readRegularFile`, but only the first `head` bytes (fewer when the file is shorter): a
// picture's size is in its first bytes. A file of more than `limit` bytes is refused all the same.
FileRead readRegularFileHead(const std::string& path, std::size_t limit, std::size_t head);

// Writes `data` to a new file beside `path`, checking every write, the sync and the close, and
// renames it over `path`; then syncs the folder. On failure nothing is left but what was at `path`
// before, and errno tells why. A device or a pipe at `path` is written in place instead (a rename
// would put a plain file where it was), with every write and the close checked.
bool writeFileReplacing(const std::string& path, const std::string& data);
// Writes all of `data` to the open file `fd`, going on after interrupted and partial writes. False
// when a write fails (errno tells why) or takes nothing.
bool writeAll(int fd, std::string_view data);

class FileUtils {
public:
    // Relative folders are taken from the working folder at construction.
    FileUtils(const std::string& assetsDir, const std::string& writableDir);

    // What `writeFileAtomically` appends to the target's name for the file it writes first.
    static constexpr const char* kNewFileSuffix = ".new";
    // The most `readFile` reads of one file: far above any picture, list or script of the game.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

    // The full path of a file or folder, or "" when it exists in neither place.
    [[nodiscard]] std::string fullPath(const std::string& name) const;
    // As `fullPath`, into `out` (whose room it reuses): false, and `out` empty, when not found. A
    // name once found in the asset pack is not looked up on disk again.
    bool locate(std::string_view name, std::string& out) const;
    // As `locate`, for a regular file only (not a folder, a FIFO or a device): what a backend that
    // opens the path it is given may be handed. Looked at once for a name found in the pack.
    bool locateRegularFile(std::string_view name, std::string& out) const;
    [[nodiscard]] bool exists(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> readFile(const std::string& name) const;
    // As `readFile`, with the reason when there is nothing ("is not found", or `readRegularFile`'s).
    [[nodiscard]] FileRead read(const std::string& name, std::size_t limit = kMaxReadBytes) const;
    // As `read`, only the first `head` bytes (see `readRegularFileHead`).
    [[nodiscard]] FileRead readHead(const std::string& name, std::size_t limit, std::size_t head) const;

    // The writable folder, absolute, always ending in '/'.
    [[nodiscard]] const std::string& writablePath() const { return writable_; }
    [[nodiscard]] const std::string& assetsPath() const { return assets_; }
    // Looks names up in another asset pack from now on (relative to the working folder, as at
    // construction), forgetting what was found in the old one. Only with `switchAssetPack`
    // (PackSwitch.h), which makes the caches follow.
    void setAssetsPath(const std::string& assetsDir);

    // Writes a new file beside the target and renames it over the target, so that a crash leaves
    // either the old file or the new one, never half of one. The folder is synced after the rename,
    // so the new name survives a power cut too. `fullPath` is absolute or relative to the writable
    // folder.
    bool writeFileAtomically(const std::string& fullPath, const std::string& data);
    // Creates the folder and any missing parents (mode 0775); true when it exists afterwards.
    bool createFolder(const std::string& path);
    // The names in a folder, sorted, without "." and ".."; empty when it is not a folder.
    [[nodiscard]] std::vector<std::string> listFolder(const std::string& path) const;
    [[nodiscard]] bool isFolder(const std::string& path) const;
    // A regular file's size in bytes and when it was last written (seconds since 1970); null for
    // anything else. Only for keeping a cache within bounds: the game's time is the engine's clock.
    struct FileInfo {
        std::uintmax_t bytes = 0;
        std::int64_t modified = 0;
    };
    [[nodiscard]] std::optional<FileInfo> fileInfo(const std::string& path) const;
    bool removeFile(const std::string& path);

private:
    [[nodiscard]] std::string resolveWritable(const std::string& path) const;
    // `locate`, saying as well whether the name is a file of the pack already known to be regular
    // (which the readers then need not look at again).
    enum class Located { Missing, Found, KnownRegular };
    Located find(std::string_view name, std::string& out) const;

    std::string assets_;    // ends in '/' (or empty when there is no pack)
    std::string writable_;  // ends in '/'
    // Names found in the pack and their full paths (the pack is read-only while the game runs; a
    // new pack starts afresh).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct PackFile {
        std::string path;
        bool regular = false;  // not a folder, a FIFO or a device
    };
    mutable std::unordered_map<std::string, PackFile, NameHash, std::equal_to<>> packFound_;

    // What a folder of the pack holds, listed once: for a name seen for the first time, a look in
    // the listing instead of a look on disk. `Unknown`: not listed as there (a link, a file system
    // that gives no kinds, a name added since), which is looked at on disk.
    enum class Listed { Unknown, Regular, Other };
    [[nodiscard]] Listed listedInPack(std::string_view name) const;
    struct Folder {
        bool listed = false;  // false: it could not be listed, each name is looked at on disk
        std::unordered_map<std::string, Listed, NameHash, std::equal_to<>> entries;
    };
    mutable std::unordered_map<std::string, Folder, NameHash, std::equal_to<>> packFolders_;
};

}  // namespace engine
