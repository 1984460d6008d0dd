// The browser build has no zlib: the check decodes the whole picture with Debian's header-only stb
// instead, which inflates without it. This is the browser build's one copy of the decoder: the
// page's renderer decodes its pictures with it too.
#include "engine/resources/PngCheck.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

struct PixelsDeleter {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

std::string pngProblem(std::string_view bytes, int maxSide) {
    if (bytes.substr(0, kSignature.size()) != kSignature) {
        return "not a PNG picture";
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return "too large a file";
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The declared size first: a picture beyond the limit is never inflated.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        return std::string("a broken header: ") + stbi_failure_reason();
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        return "declares " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
               std::to_string(maxSide) + " a side";
    }
    const std::unique_ptr<stbi_uc, PixelsDeleter> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 0));
    if (!pixels) {
        return std::string("does not decode: ") + stbi_failure_reason();
    }
    return {};
}

}  // namespace engine
