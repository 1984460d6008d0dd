// The PNG decoder of the browser's renderer, from Debian's header-only stb (one definition here).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
