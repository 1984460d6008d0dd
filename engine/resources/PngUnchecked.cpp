#include "engine/resources/PngCheck.h"

namespace engine {

// The browser build has no zlib to inflate the image data with, and a picture whose pixels were not
// walked may be one that crashes the decoder: it is refused like any picture that fails the check.
std::string pngProblem(std::string_view bytes, int maxSide) {
    (void)bytes;
    (void)maxSide;
    return "cannot be checked in the browser";
}

}  // namespace engine
