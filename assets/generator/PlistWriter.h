#pragma once

#include <string>

#include "Manifest.h"

namespace assetgen {

// Writes an XML property list (the Apple 1.0 DTD layout) of a value tree. Texts are escaped; keys
// keep their given order, so the files read the same on every run.
std::string writePlist(const PlistNode& root);

// Small builders for the lists the generator composes itself (atlases, particles).
PlistNode plistString(std::string text);
PlistNode plistInteger(long long value);
PlistNode plistReal(double value);
PlistNode plistBool(bool value);
PlistNode plistDict(std::vector<PlistEntry> entries);

}  // namespace assetgen
