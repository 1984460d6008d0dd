/*
 * Keeps a session as script lines in memory and, while a file is open, copies each new line into
 * it. input() and call() first pad with waits up to their frame, then add their line. accounted_
 * holds the frame the script has reached and decides how long those waits are. Frames are
 * therefore expected in rising order.
 */
#include "apps/pantrio/SessionRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pantrio::player {
namespace {

constexpr std::uint64_t kFramesPerSecond = 60;
// The longest wait a script line may ask is a day; longer pauses take several lines.
constexpr std::uint64_t kLongestWaitFrames = 86400 * kFramesPerSecond;

// Seconds with four decimals at most and no trailing zeros: close enough to the frame that the
// simulator's rounding gives it back, short enough to read.
std::string seconds(std::uint64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(frames) / kFramesPerSecond);
    std::string s = text;
    // Stops at the decimal point at the latest, so 600 frames go from "10.0000" to "10." and then
    // "10", not "1".
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

}  // namespace

// 5184001 frames become "wait 86400" and "wait 0.0167"; 0 frames give no line.
std::vector<std::string> SessionRecord::waitLines(std::uint64_t frames) {
    std::vector<std::string> out;
    while (frames > 0) {
        const std::uint64_t part = frames < kLongestWaitFrames ? frames : kLongestWaitFrames;
        out.push_back("wait " + seconds(part));
        frames -= part;
    }
    return out;
}

void SessionRecord::waitUntil(std::uint64_t frame) {
    if (frame > accounted_) {
        for (const std::string& line : waitLines(frame - accounted_)) {
            add(line);
        }
        accounted_ = frame;
    }
}

void SessionRecord::input(std::uint64_t frame, const std::string& line) {
    waitUntil(frame);
    add(line);
    // An input line runs a frame itself. After one at frame 90 the count is 91, so an input at 91
    // needs no wait. call() leaves the count alone, as its line runs no frame.
    accounted_ = frame + 1;
}

void SessionRecord::call(std::uint64_t frame, const std::string& line) {
    waitUntil(frame);
    add(line);
}

void SessionRecord::add(const std::string& line) {
    lines_.push_back(line);
    if (file_.is_open()) {
        file_ << line << '\n';
        file_.flush();
        // Once set, the failure stays until startFile() opens a file again.
        failed_ = failed_ || !file_;
    }
}

bool SessionRecord::startFile(const std::string& path, std::string& error) {
    // An open stream cannot be opened a second time, so a recording still running is closed first.
    if (file_.is_open()) {
        file_.close();
    }
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write the recording '" + path + "': " + std::strerror(errno);
        file_.close();
        return false;
    }
    path_ = path;
    failed_ = false;
    file_ << text();
    file_.flush();
    failed_ = !file_;
    return true;
}

void SessionRecord::stopFile(std::uint64_t framesRun) {
    if (!file_.is_open()) {
        return;
    }
    // The closing wait goes into the file alone. lines_ and accounted_ stay as they are, so the
    // session can carry on and a later file gets its waits right.
    if (framesRun > accounted_) {
        for (const std::string& line : waitLines(framesRun - accounted_)) {
            file_ << line << '\n';
        }
    }
    file_.flush();
    failed_ = failed_ || !file_;
    file_.close();
}

std::string SessionRecord::text() const {
    std::string out = header_ + '\n';
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace pantrio::player
