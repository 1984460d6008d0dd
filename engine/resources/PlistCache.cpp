#include "engine/resources/PlistCache.h"

#include <utility>

namespace engine {

const PlistValue& PlistCache::read(const std::string& name) {
    if (const auto known = lists_.find(name); known != lists_.end()) {
        return known->second;
    }
    PlistValue value = readPlist(files_, log_, name);
    if (value.isNull()) {
        return failed_;  // readPlist has said why, and will again next time
    }
    return lists_.emplace(name, std::move(value)).first->second;
}

}  // namespace engine
