#pragma once

#include <string>
#include <string_view>

namespace pantrio::sim {

// The English word a sound of the game speaks, for captions and the apps' --verbose: the game
// names its word sounds "pub" + the word + ".mp3" ("pubtomato.mp3" says "tomato") and the
// departments' "s91" + the department + ".mp3"; "" for every other sound (clicks, music, the
// lion's lines). A few words are written apart or spelled otherwise than their file.
[[nodiscard]] std::string spokenWord(std::string_view file);

// One line saying that a sound started, for standard error:
//   sound 1.250 s effect pubtomato.mp3 "tomato"
//   sound 0.017 s music homebackmusic.mp3
[[nodiscard]] std::string soundLine(double seconds, std::string_view file, bool music);

}  // namespace pantrio::sim
