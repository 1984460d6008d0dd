/*
 * Serves a parsed list from memory while its name still leads to the file it came from; otherwise
 * reads it again and stores it if it parsed.
 */
#include "engine/resources/PlistCache.h"

#include <utility>

#include "engine/resources/FileUtils.h"

namespace engine {

const PlistValue& PlistCache::read(const std::string& name) {
    files_.locate(name, path_);
    const auto known = lists_.find(name);
    if (known != lists_.end() && known->second.path == path_) {
        return known->second.value;
    }
    PlistValue value = readPlist(files_, log_, name);
    if (value.isNull()) {
        return failed_;  // readPlist has said why, and will again next time
    }
    if (known != lists_.end()) {
        // Replaced inside its map node, so a reference handed out earlier now shows the new list.
        known->second = List{path_, std::move(value)};
        return known->second.value;
    }
    return lists_.emplace(name, List{path_, std::move(value)}).first->second.value;
}

}  // namespace engine
