// The picture-size reader on any bytes: a size or nothing, never a read past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/ImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto found = engine::readImageSize(std::string_view(reinterpret_cast<const char*>(data), size));
    if (found && (found->width < 0 || found->height < 0)) {
        std::abort();  // a size is never negative
    }
    return 0;
}
