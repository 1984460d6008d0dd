// The PNG check on any bytes: a reason or none, never a read past the end, and a picture it passes
// is one whose size the size reader agrees with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources/ImageSize.h"
#include "engine/resources/PngCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (engine::pngProblem(bytes, 1024).empty()) {
        const auto found = engine::readImageSize(bytes);
        if (!found || found->width > 1024 || found->height > 1024) {
            std::abort();
        }
    }
    return 0;
}
