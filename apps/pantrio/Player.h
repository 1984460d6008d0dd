#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>

#include "apps/pantrio/Overlay.h"
#include "apps/pantrio/PlayerScript.h"
#include "engine/core/Geometry.h"

namespace engine {
class Engine;
class WindowRenderer;
}  // namespace engine

namespace pantrio::player {

class HostAnswers;

// The desktop player's frame loop around an engine that is already made, with the game not yet
// started: it starts the game the way the host does (native initialisation with the drawable size,
// the opening video, the first scene), then turns window events into the game's input and lifecycle
// and runs one director frame per display frame (60 a second) until the game ends.
//
//   mouse          the finger (one touch), mapped from the window to design points
//   Escape, Back-  the device's back key
//   space
//   close button   the exit dialog, as the host would show it
//   minimize /     the app going to the background / coming back
//   restore
class Player {
public:
    Player(engine::Engine& engine, engine::WindowRenderer& window, HostAnswers& answers,
           double titleCardSeconds, std::ostream& out);

    // A script to play into the window (its touches and keys become SDL events); with a script the
    // frames advance by exactly 1/60 s so that its waits mean what they mean in the simulator.
    void setScript(std::vector<PlayerLine> script);

    // Runs until the game ends or the window is left; returns the process exit code.
    int run();

private:
    void handleEvent(const SDL_Event& event);
    void handleKey(SDL_Keycode key);
    void handleMouse(const SDL_Event& event);
    void answerHost();
    void answerExitDialog(Overlay::Choice choice);
    void openExitDialog(bool askedByGame);
    void enterBackground();
    void enterForeground();
    void loseContext();
    void runScriptStep();
    void queueScriptLine(const PlayerLine& line);
    void pushMouse(Uint32 type, engine::Point design);
    void pushKey(SDL_Keycode key);

    [[nodiscard]] engine::Point toDesign(engine::Point window) const;
    [[nodiscard]] engine::Point toWindow(engine::Point design) const;

    engine::Engine& engine_;
    engine::WindowRenderer& window_;
    HostAnswers& answers_;
    std::ostream& out_;
    Overlay overlay_;

    double titleCardSeconds_;
    double titleCardLeft_ = -1;  // counting down while the title card shows
    bool movieEndOwed_ = false;
    bool dialogAskedByGame_ = false;
    bool background_ = false;
    bool fingerDown_ = false;
    bool leaving_ = false;
    int leavingFrames_ = 0;

    // The script, and what of it is still to do: steps run one frame apart, a wait runs frames.
    bool scripted_ = false;
    std::vector<PlayerLine> script_;
    std::size_t nextLine_ = 0;
    std::deque<std::function<void()>> steps_;
    long waitFrames_ = 0;
};

}  // namespace pantrio::player
