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
// `readPlist` does, and gives null. A list is kept with the file it came from: should the name lead
// to another file (another asset pack), that one is read. A value stays valid until `clear` or the
// next read of its name.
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
    struct List {
        std::string path;  // the file it was read from
        PlistValue value;
    };
    std::map<std::string, List, std::less<>> lists_;
    std::string path_;   // room for the path of the name asked for
    PlistValue failed_;  // null: what a list that did not parse gives
};

}  // namespace engine
