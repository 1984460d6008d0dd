#include "engine/resources/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// A plain stat, as the filesystem library's would be, without making a path object on the way.
bool existsAt(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Whether a file is there, and whether it is a regular file, from one stat.
struct Found {
    bool exists = false;
    bool regular = false;
};

Found lookAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return {true, S_ISREG(st.st_mode)};
}

// Absolute, so that a path built from it is complete: a found file's path handed back to a lookup
// (an atlas's picture beside its list, say) joined to a relative folder again would point below it.
std::string absoluteFolder(const std::string& dir) {
    if (isAbsolute(dir)) {
        return dir;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    return ec ? dir : absolute.lexically_normal().string();
}

// Makes a rename in `folder` durable. File systems that cannot sync a folder say EINVAL: there is
// nothing more to do on them.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

}  // namespace

FileUtils::FileUtils(const std::string& assetsDir, const std::string& writableDir)
    : assets_(assetsDir.empty() ? std::string() : withSlash(absoluteFolder(assetsDir))),
      writable_(withSlash(absoluteFolder(writableDir))) {}

void FileUtils::setAssetsPath(const std::string& assetsDir) {
    assets_ = assetsDir.empty() ? std::string() : withSlash(absoluteFolder(assetsDir));
    packFound_.clear();
    packFolders_.clear();
}

std::string FileUtils::fullPath(const std::string& name) const {
    std::string path;
    locate(name, path);
    return path;
}

bool FileUtils::locate(std::string_view name, std::string& out) const {
    return find(name, out) != Located::Missing;
}

FileUtils::Located FileUtils::find(std::string_view name, std::string& out) const {
    out.clear();
    if (name.empty()) {
        return Located::Missing;
    }
    if (name.front() == '/') {
        out.assign(name);
        if (!existsAt(out)) {
            out.clear();
            return Located::Missing;
        }
        return Located::Found;
    }
    // The pack does not change while the game runs: a name found there is looked up once.
    if (const auto known = packFound_.find(name); known != packFound_.end()) {
        out.assign(known->second.path);
        return known->second.regular ? Located::KnownRegular : Located::Found;
    }
    for (const std::string* dir : {&assets_, &writable_}) {
        if (dir->empty()) {
            continue;
        }
        out.assign(*dir);
        out.append(name);
        Found found;
        const Listed listed = dir == &assets_ ? listedInPack(name) : Listed::Unknown;
        if (listed == Listed::Unknown) {
            found = lookAt(out);
        } else {
            found = {true, listed == Listed::Regular};
        }
        if (found.exists) {
            if (dir == &assets_) {
                packFound_.emplace(std::string(name), PackFile{out, found.regular});
                return found.regular ? Located::KnownRegular : Located::Found;
            }
            return Located::Found;
        }
    }
    out.clear();
    return Located::Missing;
}

FileUtils::Listed FileUtils::listedInPack(std::string_view name) const {
    // Only a plain name of plain folders ("a/b.png"): anything else ("..", ".", "a//b") is looked at
    // on disk, as it was.
    const std::size_t slash = name.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
    const std::string_view leaf = name.substr(slash == std::string_view::npos ? 0 : slash + 1);
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return Listed::Unknown;
        }
        start = end + 1;
    }
    auto known = packFolders_.find(folder);
    if (known == packFolders_.end()) {
        Folder listing;
        const std::string path = assets_ + std::string(folder);
        if (DIR* dir = ::opendir(path.c_str())) {
            listing.listed = true;
            while (const dirent* entry = ::readdir(dir)) {
                // A link, or a file system that does not say, is looked at on disk.
                const Listed kind = entry->d_type == DT_REG                                  ? Listed::Regular
                                    : entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN ? Listed::Unknown
                                                                                             : Listed::Other;
                listing.entries.emplace(entry->d_name, kind);
            }
            ::closedir(dir);
        }
        known = packFolders_.emplace(std::string(folder), std::move(listing)).first;
    }
    if (!known->second.listed) {
        return Listed::Unknown;
    }
    const auto entry = known->second.entries.find(leaf);
    return entry == known->second.entries.end() ? Listed::Unknown : entry->second;
}

bool FileUtils::locateRegularFile(std::string_view name, std::string& out) const {
    const Located located = find(name, out);
    if (located == Located::Missing) {
        return false;
    }
    const bool regular = located == Located::KnownRegular || lookAt(out).regular;
    if (!regular) {
        out.clear();
    }
    return regular;
}

bool FileUtils::exists(const std::string& name) const {
    return !fullPath(name).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
    return read(name).data;
}

FileRead FileUtils::read(const std::string& name, std::size_t limit) const {
    return readHead(name, limit, limit);
}

namespace {

const char* kindOf(mode_t mode) {
    struct Kind {
        mode_t type;
        const char* name;
    };
    static constexpr Kind kKinds[] = {{S_IFDIR, "a folder"},
                                      {S_IFIFO, "a FIFO"},
                                      {S_IFCHR, "a character device"},
                                      {S_IFBLK, "a block device"},
                                      {S_IFSOCK, "a socket"}};
    for (const Kind& kind : kKinds) {
        if ((mode & S_IFMT) == kind.type) {
            return kind.name;
        }
    }
    return "not a file";
}

std::string notRegular(mode_t mode) {
    return std::string("is ") + kindOf(mode) + ", not a regular file";
}

std::string readError(int error) {
    return std::string("cannot be read: ") + std::strerror(error);
}

// `knownRegular`: a file of the pack, which does not change while the game runs, found a regular
// file when it was looked up.
FileRead readAt(const std::string& path, std::size_t limit, std::size_t head, bool knownRegular) {
    // Looked at before it is opened, so that a device is never opened at all; and again after,
    // since the name may have changed in between.
    struct stat st {};
    if (!knownRegular && ::stat(path.c_str(), &st) != 0) {
        return {std::nullopt, readError(errno)};
    }
    if (!knownRegular && !S_ISREG(st.st_mode)) {
        return {std::nullopt, notRegular(st.st_mode)};
    }
    // Non-blocking: should a FIFO take the file's place after the look, the open does not wait for
    // a writer; a regular file ignores the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {std::nullopt, readError(errno)};
    }
    FileRead result;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.problem = notRegular(st.st_mode);
        ::close(fd);
        return result;
    }
    const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    if (head < limit && size > limit) {
        // Refused as a whole read would refuse it, though only its head is wanted.
        result.problem = "is larger than " + std::to_string(limit) + " bytes";
        ::close(fd);
        return result;
    }
    std::string data;
    data.reserve(std::min({size, limit, head}));
    char buffer[65536];
    for (;;) {
        // A whole read reads on past its limit, to tell a file that is too large.
        const bool headOnly = head < limit;
        if (headOnly && data.size() >= head) {
            result.data = std::move(data);
            break;
        }
        const ssize_t n =
            ::read(fd, buffer, headOnly ? std::min(sizeof buffer, head - data.size()) : sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.problem = readError(errno);
            break;
        }
        if (n == 0) {
            result.data = std::move(data);
            break;
        }
        if (data.size() + static_cast<std::size_t>(n) > limit) {
            result.problem = "is larger than " + std::to_string(limit) + " bytes";
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

}  // namespace

FileRead readRegularFile(const std::string& path, std::size_t limit) {
    return readRegularFileHead(path, limit, limit);
}

FileRead readRegularFileHead(const std::string& path, std::size_t limit, std::size_t head) {
    return readAt(path, limit, head, false);
}

FileRead FileUtils::readHead(const std::string& name, std::size_t limit, std::size_t head) const {
    std::string path;
    const Located located = find(name, path);
    if (located == Located::Missing) {
        return {std::nullopt, "is not found"};
    }
    return readAt(path, limit, head, located == Located::KnownRegular);
}

bool writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// A device or a pipe (/dev/null, /dev/full, a FIFO a viewer reads) would be destroyed by a rename
// over it: it takes the data itself, and its every write and its close are checked.
bool writeInPlace(const std::string& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, data);
    const int why = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) {
        errno = why;
    }
    return written && closed;
}

bool isSpecialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// Opens the new file that will be renamed over the target. Only this code makes that name, so
// anything else found there (a folder, a FIFO, a link, left by a stranger or a damaged disk) is
// cleared first: writing through it would fail, block or land elsewhere, and fail again at every
// flush. When it cannot be cleared, a name of its own beside it is taken instead.
int openNewFile(std::string& temp) {
    struct stat st {};
    if (::lstat(temp.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::error_code ec;
        fs::remove_all(temp, ec);
    }
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd >= 0 || (errno != EISDIR && errno != ELOOP && errno != ENXIO && errno != EEXIST)) {
        return fd;
    }
    std::string unique = temp + "-XXXXXX";
    const int own = ::mkstemp(unique.data());
    if (own >= 0) {
        ::fchmod(own, 0644);
        temp = std::move(unique);
    }
    return own;
}

}  // namespace

bool writeFileReplacing(const std::string& path, const std::string& data) {
    if (isSpecialFile(path)) {
        return writeInPlace(path, data);
    }
    // The new file sits beside the target so that the rename stays on one file system, and it is
    // synced before the rename so that the name never points at data still in flight.
    std::string temp = path + FileUtils::kNewFileSuffix;
    const int fd = openNewFile(temp);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, data);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int why = errno != 0 ? errno : EIO;
        ::unlink(temp.c_str());
        errno = why;
        return false;
    }
    const fs::path folder = fs::path(path).parent_path();
    return syncFolder(folder.empty() ? "." : folder.string());
}

bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::string& data) {
    return writeFileReplacing(resolveWritable(fullPath), data);
}

bool FileUtils::createFolder(const std::string& path) {
    const std::string dir = resolveWritable(path);
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        return true;
    }
    fs::create_directories(dir, ec);
    if (ec) {
        return false;
    }
    fs::permissions(dir, fs::perms(0775), fs::perm_options::replace, ec);
    return fs::is_directory(dir, ec);
}

std::vector<std::string> FileUtils::listFolder(const std::string& path) const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(resolveWritable(path), ec);
    if (ec) {
        return names;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        names.push_back(it->path().filename().string());
    }
    // Directory order depends on the file system; sorting keeps runs identical.
    std::sort(names.begin(), names.end());
    return names;
}

bool FileUtils::isFolder(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(resolveWritable(path), ec);
}

std::optional<FileUtils::FileInfo> FileUtils::fileInfo(const std::string& path) const {
    struct stat st {};
    // An absolute path (a sound's, looked at each time it plays) is taken as it is, with no copy.
    const char* full = isAbsolute(path) ? path.c_str() : nullptr;
    std::string relative;
    if (full == nullptr) {
        relative = resolveWritable(path);
        full = relative.c_str();
    }
    if (::stat(full, &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return FileInfo{static_cast<std::uintmax_t>(st.st_size), static_cast<std::int64_t>(st.st_mtime)};
}

bool FileUtils::removeFile(const std::string& path) {
    packFound_.clear();  // should the pack and the writable folder be one
    packFolders_.clear();
    std::error_code ec;
    return fs::remove(resolveWritable(path), ec) && !ec;
}

std::string FileUtils::resolveWritable(const std::string& path) const {
    return isAbsolute(path) ? path : writable_ + path;
}

}  // namespace engine
