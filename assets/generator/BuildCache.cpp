/*
 * Tells whether a generated file can be kept, by comparing the key stored for its path with a
 * freshly computed one. Hasher folds values into a running state, so the order in which they are
 * added is part of the key. The cache loads its map once on construction; record and keepOnly
 * change only memory until save writes it out.
 */
#include "BuildCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

Hasher& Hasher::add(const std::string& text) {
    for (const unsigned char c : text) {
        state_ ^= c;
        state_ *= 1099511628211ull;
    }
    // A separator, so that ("ab","c") and ("a","bc") give different keys.
    state_ ^= 0xffu;
    state_ *= 1099511628211ull;
    return *this;
}

Hasher& Hasher::add(double value) {
    char buf[64];
    // Nine significant digits, so 0.1 and 0.1000000001 give the same key.
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return add(std::string(buf));
}

Hasher& Hasher::add(long long value) {
    return add(std::to_string(value));
}

std::string Hasher::hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(state_));
    return buf;
}

// A missing state file simply leaves the map empty, which makes everything out of date. Lines
// without a tab are skipped.
BuildCache::BuildCache(std::string stateFile) : stateFile_(std::move(stateFile)) {
    std::ifstream in(stateFile_);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            keys_[line.substr(tab + 1)] = line.substr(0, tab);
        }
    }
}

bool BuildCache::upToDate(const std::string& packDir, const std::string& path, const std::string& key) const {
    const auto it = keys_.find(path);
    if (it == keys_.end() || it->second != key) {
        return false;
    }
    std::error_code ec;
    // The error code form does not throw. A file that is missing or empty counts as out of date
    // even when its key matches.
    const auto size = std::filesystem::file_size(std::filesystem::path(packDir) / path, ec);
    return !ec && size > 0;
}

void BuildCache::record(const std::string& path, const std::string& key) {
    keys_[path] = key;
}

void BuildCache::keepOnly(const std::map<std::string, bool>& paths) {
    // Only the presence of a path counts; the bool stored with it is not read.
    std::erase_if(keys_, [&](const auto& item) { return !paths.contains(item.first); });
}

bool BuildCache::save() const {
    // Writing beside the old file and renaming keeps the previous state if the run stops midway.
    // The inner block closes the stream before the rename.
    const std::string temporary = stateFile_ + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [path, key] : keys_) {
            out << key << '\t' << path << '\n';
        }
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, stateFile_, ec);
    return !ec;
}

std::string hashFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "";
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Hasher().add(bytes.str()).hex();
}

}  // namespace assetgen
