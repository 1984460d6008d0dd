#pragma once

#include <optional>
#include <set>
#include <string>

#include "Manifest.h"

// The generated pack and the manifest it was made from, shared by the pack tests.
namespace packtest {

const assetgen::Manifest& manifest();
const std::string& packDir();
std::string packPath(const std::string& relative);

// Reads an XML property list into the manifest's value tree; nothing when it does not parse as one.
std::optional<assetgen::PlistNode> readPlist(const std::string& relative);

// "{{1,2},{3,4}}" -> {1, 2, 3, 4}; "{5,6}" -> {5, 6}.
std::vector<int> numbersIn(const std::string& text);

// The picture of a file in the pack: width and height, or nothing when SDL_image cannot decode it.
std::optional<std::pair<int, int>> pictureSize(const std::string& relative);

// The picture entry of a frame, looked up in the named atlas.
const assetgen::PictureEntry* frameIn(const std::string& atlas, const std::string& frame);

}  // namespace packtest
