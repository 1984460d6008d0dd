#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace assetgen {

// 64-bit FNV-1a: a content key for the cache, not a security digest.
class Hasher {
public:
    Hasher& add(const std::string& text);
    Hasher& add(double value);
    Hasher& add(long long value);
    [[nodiscard]] std::string hex() const;

private:
    std::uint64_t state_ = 1469598103934665603ull;
};

// Remembers, per file of the pack, the content key it was made from, so that a rebuild with an
// unchanged manifest makes nothing again. Kept as "key<TAB>path" lines in one state file.
class BuildCache {
public:
    explicit BuildCache(std::string stateFile);

    // True when `path` (inside `packDir`) exists and was made from `key`.
    [[nodiscard]] bool upToDate(const std::string& packDir, const std::string& path,
                                const std::string& key) const;
    void record(const std::string& path, const std::string& key);
    // Drops the entries of paths no longer in the pack.
    void keepOnly(const std::map<std::string, bool>& paths);
    bool save() const;

private:
    std::string stateFile_;
    std::map<std::string, std::string> keys_;  // path -> key
};

// Hash of a file's bytes ("" when it cannot be read).
std::string hashFile(const std::string& path);

}  // namespace assetgen
