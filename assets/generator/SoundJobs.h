#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// The external commands that make one sound file, as argument vectors (never a shell line):
// espeak-ng for speech, sox for tones and music, lame for MP3. The text to speak goes through a
// file, so no manifest text is ever read as a command option.
struct SoundPlan {
    std::vector<std::vector<std::string>> steps;
    std::string textFile;  // written with `text` before the steps run ("" when none)
    std::string text;
    std::string produced;  // the file the last step writes
    std::vector<std::string> temporaries;
    std::string key;  // content key: the same key makes the same file
};

// `work` is a unique path prefix for temporary files; `part` is where the finished file is written
// (the caller renames it into place). `outputName` decides the format by its extension.
SoundPlan planSound(const SoundEntry& sound, const std::string& work, const std::string& part);

}  // namespace assetgen
