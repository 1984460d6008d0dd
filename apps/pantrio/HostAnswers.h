#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/jni/HostBackend.h"

namespace pantrio::player {

// What the desktop stands in for when the game calls its host: it says in one line what the
// Android host would do, and remembers the two requests the player answers itself (the opening
// video and the exit dialog). Calls arrive on the rendering thread, inside a frame.
class HostAnswers {
public:
    explicit HostAnswers(std::ostream& out) : out_(out) {}

    // The DesktopHost's call handler.
    void onCall(const std::string& method, const std::vector<engine::HostArg>& args);

    // True once after the game asked for the opening video.
    bool takeMovieRequest() { return take(movieAsked_); }
    // True once after the game asked for the exit dialog.
    bool takeExitDialogRequest() { return take(exitAsked_); }

private:
    static bool take(bool& flag) {
        const bool was = flag;
        flag = false;
        return was;
    }

    std::ostream& out_;
    bool movieAsked_ = false;
    bool exitAsked_ = false;
};

}  // namespace pantrio::player
