// The player's script: its lines become SDL events, one step a frame, so that they take the same
// way as the mouse and the keyboard.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "apps/pantrio-sim/HostLine.h"
#include "apps/pantrio/Player.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/render/window/WindowRenderer.h"
#include "engine/scene/NodeDump.h"

namespace pantrio::player {

// Turns a design point into an SDL mouse event for this window. toWindow() does the conversion,
// and the result is rounded because SDL's mouse events carry whole numbers: 12.4 goes in as 12,
// 12.5 as 13. The event's `which` is kScriptMouse, so whoever reads it can tell a scripted touch
// from a real mouse.
void Player::pushMouse(Uint32 type, engine::Point design) {
    const engine::Point w = toWindow(design);
    SDL_Event e{};
    e.type = type;
    const auto x = static_cast<Sint32>(std::lround(w.x));
    const auto y = static_cast<Sint32>(std::lround(w.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window_.windowId();
        e.motion.which = kScriptMouse;
        // A scripted move reports the left button as held, whether or not a `down` line came
        // before it.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window_.windowId();
        e.button.which = kScriptMouse;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void Player::pushKey(SDL_Keycode key) {
    // Press and release go into the queue together, so a key costs the script one frame where a
    // tap costs two.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window_.windowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

// Meant to be called once a frame: it either counts down a wait or runs at most one step. The
// countdown comes first, so nothing is queued, and the end is not announced, until the last wait
// is over.
void Player::runScriptStep() {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    // Lines without frames of their own (host answers, app events) run together; a step that needs
    // the game to see it takes one frame.
    while (steps_.empty() && nextLine_ < script_.size()) {
        queueScriptLine(script_[nextLine_++]);
    }
    if (!steps_.empty()) {
        // Taken out of the queue before it runs, so that the closure stays alive on its own while
        // it executes.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
    } else if (!scriptEndSaid_) {
        scriptEndSaid_ = true;
        notes_ << "pantrio: the script has ended; the window stays open for you (close it to leave)\n";
        notes_.flush();
    }
}

// Translates one line into closures on steps_, each worth a frame. Host answers and the background
// and foreground events act right here instead and leave steps_ empty, which makes the loop in
// runScriptStep() go straight on to the next line.
void Player::queueScriptLine(const PlayerLine& line) {
    using Kind = sim::Command::Kind;
    using App = sim::Command::AppEvent;
    if (line.kind == PlayerLine::Kind::WindowClose) {
        steps_.push_back([] {
            // SDL_QUIT is what SDL itself sends when the last window is closed.
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        });
        return;
    }
    if (line.kind == PlayerLine::Kind::Key) {
        steps_.push_back([this, key = line.key] { pushKey(key); });
        return;
    }
    const sim::Command& c = line.command;
    const engine::Point p1(c.x1, c.y1);
    const engine::Point p2(c.x2, c.y2);
    switch (c.kind) {
        case Kind::Wait:
        case Kind::WaitNet:
            // The step that sets the wait uses up a frame itself, hence the minus one: 0.05 s is 3
            // frames, this one and two counted down. A wait of 0 still takes its one frame.
            steps_.push_back(
                [this, frames = std::lround(c.seconds * 60)] { waitFrames_ = std::max(0L, frames - 1); });
            break;
        case Kind::Tap:
            steps_.push_back([this, p1] { pushMouse(SDL_MOUSEBUTTONDOWN, p1); });
            steps_.push_back([this, p1] { pushMouse(SDL_MOUSEBUTTONUP, p1); });
            break;
        case Kind::Down:
            steps_.push_back([this, p1] { pushMouse(SDL_MOUSEBUTTONDOWN, p1); });
            break;
        case Kind::Move:
            steps_.push_back([this, p1] { pushMouse(SDL_MOUSEMOTION, p1); });
            break;
        case Kind::Up:
            steps_.push_back([this, p1] { pushMouse(SDL_MOUSEBUTTONUP, p1); });
            break;
        case Kind::Cancel:
            steps_.push_back([this, p1] {
                // SDL's mouse events have no cancelled touch, so this step skips the event queue.
                // It clears fingerDown_ itself because no button-up event will follow.
                fingerDown_ = false;
                queueInput(InputKind::Cancel, p1);
            });
            break;
        case Kind::Drag: {
            steps_.push_back([this, p1] { pushMouse(SDL_MOUSEBUTTONDOWN, p1); });
            // One move a frame and at least one, between the press and the release: 0.5 s gives 30
            // moves, 32 frames in all.
            const long count = std::max(1L, std::lround(c.seconds * 60));
            for (long i = 1; i <= count; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(count);
                // The last move uses p2 itself, so rounding in the interpolation cannot leave the
                // finger beside the target.
                const engine::Point at = i == count ? p2 : p1 + (p2 - p1) * f;
                steps_.push_back([this, at] { pushMouse(SDL_MOUSEMOTION, at); });
            }
            steps_.push_back([this, p2] { pushMouse(SDL_MOUSEBUTTONUP, p2); });
            break;
        }
        case Kind::Back:
            steps_.push_back([this] { pushKey(SDLK_ESCAPE); });
            break;
        case Kind::Screenshot:
            steps_.push_back([this, file = c.text, number = c.line] {
                // As in the simulator, the folders on the way are made for the picture.
                const std::filesystem::path folder = std::filesystem::path(file).parent_path();
                if (!folder.empty()) {
                    std::error_code ignored;  // if it cannot be made, saving the picture says so
                    std::filesystem::create_directories(folder, ignored);
                }
                // The file name and line number are copied into the callback, which reports the
                // result. A failed picture fails the script and ends the session, whereas the F12
                // key only shows a notice.
                window_.requestScreenshot(file, [this, file, number](bool saved) {
                    if (!saved) {
                        notes_ << "pantrio: line " << number << ": screenshot '" << file << "' failed\n";
                        scriptFailed_ = true;
                        leaving_ = true;
                    }
                });
            });
            break;
        case Kind::Dump:
            steps_.push_back([this] {
                call("dump");
                // The running scene is looked up when the step runs, not when the line is queued,
                // so the dump shows what earlier steps led to.
                engine::traceDump(engine_.trace(), engine_.director().runningScene());
            });
            break;
        case Kind::Scene:
            steps_.push_back([this, words = c.text] { jumpTo(words); });
            break;
        case Kind::App:
            if (c.app == App::Background) {
                enterBackground();
            } else if (c.app == App::Foreground) {
                enterForeground();
            } else {
                // As a lost device arrives from SDL: the window drops its textures, the game re-inits.
                steps_.push_back([] {
                    SDL_Event e{};
                    e.type = SDL_RENDER_DEVICE_RESET;
                    SDL_PushEvent(&e);
                });
            }
            break;
        case Kind::Host:
            // Runs at queue time, ahead of whatever step this frame still takes. call() gets the
            // line as written, callHost() the parsed command.
            call(line.text);
            sim::callHost(c);
            break;
    }
}

}  // namespace pantrio::player
