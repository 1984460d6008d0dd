#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pantrio::player {

// Everything of a player session that reaches the game, as a simulator script that replays it: a
// first line naming the simulator options that rebuild the same world, then touches, back keys, host
// answers, app events and scene jumps, each at its frame, with waits of whole frames between them.
// The whole session is kept (a recording started late still replays from the boot); while a file is
// open every line goes into it at once, so a crash loses nothing already played.
//
//   SessionRecord record("# pantrio-sim --seed 1 --clock 1700000000 --no-auto-movie-end");
//   record.call(0, "host movie-end");   // between frames, before frame 0
//   record.input(90, "down 640 384");   // seen by the game in frame 90
//   record.startFile("bug.script", error);
class SessionRecord {
public:
    explicit SessionRecord(std::string header) : header_(std::move(header)) {}

    // An input the game takes in frame `frame` (frames are counted from 0 at the boot): the line
    // runs that frame, as the simulator's touch and back lines do.
    void input(std::uint64_t frame, const std::string& line);
    // A call the game takes between frames, before frame `frame` runs (host answers, app events).
    void call(std::uint64_t frame, const std::string& line);

    // Writes the session so far into `path` and keeps writing; false with `error` when the file
    // cannot be written.
    bool startFile(const std::string& path, std::string& error);
    // Closes the file after a wait for the frames run since the last line, so that the replay ends
    // where the session did.
    void stopFile(std::uint64_t framesRun);
    [[nodiscard]] bool recording() const { return file_.is_open(); }
    [[nodiscard]] const std::string& path() const { return path_; }
    // Whether writing the last file failed on the way (a full disk, say).
    [[nodiscard]] bool failed() const { return failed_; }

    // The script so far: the header, then the lines (without the closing wait).
    [[nodiscard]] std::string text() const;
    [[nodiscard]] const std::string& header() const { return header_; }

    // "wait S" lines that run `frames` frames in the simulator (round(S x 60) == frames).
    [[nodiscard]] static std::vector<std::string> waitLines(std::uint64_t frames);

private:
    void waitUntil(std::uint64_t frame);
    void add(const std::string& line);

    std::string header_;
    std::vector<std::string> lines_;
    std::uint64_t accounted_ = 0;  // frames the lines so far run
    std::ofstream file_;
    std::string path_;
    bool failed_ = false;
};

}  // namespace pantrio::player
