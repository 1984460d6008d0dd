// The property-list reader on any bytes: a value or null, never a crash; what parsed can be walked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/Plist.h"

namespace {

std::size_t walk(const engine::PlistValue& v) {
    std::size_t n = 1 + v.text().size() + static_cast<std::size_t>(v.asInt() != 0) + (v.asBool() ? 1 : 0);
    for (const auto& item : v.items()) {
        n += walk(item);
    }
    for (const auto& [key, value] : v.entries()) {
        n += key.size() + walk(value) + (v[key].isNull() ? 1 : 0);
    }
    static_cast<void>(v.asDouble());
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const engine::PlistValue root =
        engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    static_cast<void>(walk(root));
    static_cast<void>(root.at(3)["frames"]);
    return 0;
}
