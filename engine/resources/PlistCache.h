#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/resources/Plist.h"

namespace engine {

class FileUtils;
class Log;

// Property lists that the game reads again and again (a particle's settings at every burst, a
// counter's layout at every visit), parsed once. The pack does not change while the game runs.
//
//   const PlistValue& list = plists.read("thingAppear.plist");  // read and parsed
//   const PlistValue& again = plists.read("thingAppear.plist"); // the same value, no file read
//
// A file that cannot be read or parsed is not kept: each read tries it again and logs again, as
// `readPlist` does, and gives null. A value stays valid until `clear`.
class PlistCache {
public:
    PlistCache(const FileUtils& files, Log& log) : files_(files), log_(log) {}
    PlistCache(const PlistCache&) = delete;
    PlistCache& operator=(const PlistCache&) = delete;

    const PlistValue& read(const std::string& name);
    // Forgets every list (a memory warning); the next read of each parses it again.
    void clear() { lists_.clear(); }
    [[nodiscard]] std::size_t count() const { return lists_.size(); }

private:
    const FileUtils& files_;
    Log& log_;
    std::map<std::string, PlistValue, std::less<>> lists_;
    PlistValue failed_;  // null: what a list that did not parse gives
};

}  // namespace engine
