#include "engine/resources/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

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

bool existsAt(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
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

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    if (isAbsolute(name)) {
        return existsAt(name) ? name : "";
    }
    for (const std::string* dir : {&assets_, &writable_}) {
        if (dir->empty()) {
            continue;
        }
        std::string candidate = *dir + name;
        if (existsAt(candidate)) {
            return candidate;
        }
    }
    return "";
}

bool FileUtils::exists(const std::string& name) const {
    return !fullPath(name).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
    const std::string path = fullPath(name);
    if (path.empty() || isFolder(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream data;
    data << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(data).str();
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

}  // namespace

bool writeFileReplacing(const std::string& path, const std::string& data) {
    if (isSpecialFile(path)) {
        return writeInPlace(path, data);
    }
    // The new file sits beside the target so that the rename stays on one file system, and it is
    // synced before the rename so that the name never points at data still in flight.
    const std::string temp = path + FileUtils::kNewFileSuffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(resolveWritable(path), ec) && !ec;
}

std::string FileUtils::resolveWritable(const std::string& path) const {
    return isAbsolute(path) ? path : writable_ + path;
}

}  // namespace engine
