#pragma once

#include <string>
#include <vector>

#include "Manifest.h"
#include "Pictures.h"

namespace assetgen {

struct PackOptions {
    std::string packDir;         // where the pack goes
    std::string cacheDir;        // content keys and scratch files, outside the pack
    std::string fontPath;        // a TrueType font for every label
    std::string symbolFontPath;  // the colour picture font for the symbols
    int jobs = 8;                // external tools run at once
    Look look = Look::labelled;  // the maker's labels and badges, or the child's look without them
    std::string soundsFrom;      // a pack made by this run: its sounds are linked, not made again
    bool quiet = false;
};

struct PackReport {
    int made = 0;
    int upToDate = 0;
    int removed = 0;  // files of the pack that the manifest no longer names
    std::vector<std::string> errors;
};

// Writes every asset of the manifest into the pack folder, skipping files whose content key is
// unchanged since the last run, and deletes files the manifest no longer names. Sounds are made by
// external tools in parallel while the pictures are drawn.
PackReport writePack(const Manifest& manifest, const PackOptions& options);

// The particle property list of one emitter (the keys an emitter reads; see docs/asset-pack.md).
PlistNode particlePlist(const ParticleEntry& p);

// The atlas property list for frames placed at the given rectangles (docs/atlas-format.md).
struct PlacedFrame {
    std::string name;
    int x, y, w, h;
};
PlistNode atlasPlist(const std::vector<PlacedFrame>& frames, const std::string& textureFileName, int width,
                     int height);

}  // namespace assetgen
