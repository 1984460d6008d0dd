#include "apps/pantrio/Player.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "apps/pantrio-sim/HostLine.h"
#include "apps/pantrio/HostAnswers.h"
#include "engine/core/ExactFit.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/window/WindowRenderer.h"
#include "engine/scene/NodeDump.h"
#include "engine/trace/Trace.h"
#include "game/host/NativeEntry.h"

namespace pantrio::player {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// The longest step the game is given after a stall (a dragged window, a slow frame).
constexpr double kLongestStep = 0.1;
// Frames to wait for the director to end after the player was told to leave.
constexpr int kLeavingFrames = 30;

engine::Point eventPoint(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

Player::Player(engine::Engine& engine, engine::WindowRenderer& window, HostAnswers& answers,
               double titleCardSeconds, std::ostream& out)
    : engine_(engine), window_(window), answers_(answers), out_(out), titleCardSeconds_(titleCardSeconds) {
    window_.setOverlay(
        [this](SDL_Renderer* renderer, engine::Size output) { overlay_.draw(renderer, output); });
}

void Player::setScript(std::vector<PlayerLine> script) {
    script_ = std::move(script);
    scripted_ = true;
}

engine::Point Player::toDesign(engine::Point window) const {
    return engine::ExactFit(engine_.director().designSize(), window_.windowSize()).pixelToDesign(window);
}

engine::Point Player::toWindow(engine::Point design) const {
    return engine::ExactFit(engine_.director().designSize(), window_.windowSize()).designToPixel(design);
}

int Player::run() {
    const engine::Size output = window_.outputSize();
    out_ << "pantrio: " << static_cast<int>(output.width) << "x" << static_cast<int>(output.height)
         << " pixels, drawing with " << window_.driver() << '\n';
    out_.flush();
    pantrio::nativeInit(static_cast<int>(output.width), static_cast<int>(output.height));
    engine_.director().setRenderer(&window_);

    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!engine_.director().hasEnded()) {
        for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
            handleEvent(event);
        }
        if (leaving_ && ++leavingFrames_ > kLeavingFrames) {
            break;  // the game did not end its director: leave anyway
        }
        if (scripted_) {
            runScriptStep();
        }
        if (background_) {
            SDL_WaitEventTimeout(nullptr, 100);  // like a paused surface: no frames at all
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / ticksPerSecond;
        const double dt = scripted_ ? kFrameSeconds : std::min(elapsed, kLongestStep);
        if (titleCardLeft_ >= 0) {
            titleCardLeft_ -= dt;
            if (titleCardLeft_ < 0) {
                overlay_.setTitleCard(false);
                movieEndOwed_ = true;
            }
        }
        // The host reports the video's end between frames, as a queued event on the device would.
        if (movieEndOwed_) {
            movieEndOwed_ = false;
            pantrio::nativePlayMovieEnd();
        }
        engine_.director().mainLoop(static_cast<float>(dt));
        answerHost();

        // Pace to the frame interval; a vsynced present may already have waited for most of it.
        const double interval =
            engine_.director().frameInterval() > 0 ? engine_.director().frameInterval() : kFrameSeconds;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (spent < interval) {
            SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
        }
        last = now;
    }
    engine_.director().setRenderer(nullptr);
    return 0;
}

void Player::answerHost() {
    if (answers_.takeMovieRequest()) {
        if (titleCardSeconds_ > 0) {
            overlay_.setTitleCard(true);
            titleCardLeft_ = titleCardSeconds_;
        } else {
            movieEndOwed_ = true;
        }
    }
    if (answers_.takeExitDialogRequest()) {
        openExitDialog(true);
    }
}

void Player::openExitDialog(bool askedByGame) {
    if (overlay_.exitDialog()) {
        return;
    }
    dialogAskedByGame_ = askedByGame;
    overlay_.setExitDialog(true);
    out_ << "pantrio: leave the game? Answer in the window (Enter: leave, Escape: keep playing)\n";
    out_.flush();
}

void Player::answerExitDialog(Overlay::Choice choice) {
    if (choice == Overlay::Choice::None) {
        return;
    }
    overlay_.setExitDialog(false);
    if (choice == Overlay::Choice::Leave) {
        out_ << "pantrio: leaving\n";
        pantrio::nativeCloseApp();
        leaving_ = true;
    } else if (dialogAskedByGame_) {
        // Only the game's own request expects an answer; a closed window that is kept open does not.
        pantrio::nativeCancleCloseApp();
    }
    out_.flush();
}

void Player::enterBackground() {
    if (!background_) {
        background_ = true;
        pantrio::applicationDidEnterBackground();
    }
}

void Player::enterForeground() {
    if (background_) {
        background_ = false;
        pantrio::applicationWillEnterForeground();
    }
}

void Player::loseContext() {
    const engine::Size output = window_.outputSize();
    overlay_.dropTextures();
    pantrio::nativeInit(static_cast<int>(output.width), static_cast<int>(output.height));
}

void Player::handleEvent(const SDL_Event& event) {
    if (window_.handleEvent(event)) {
        loseContext();
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            if (overlay_.exitDialog()) {
                // Closed again while asking: the person means it.
                answerExitDialog(Overlay::Choice::Leave);
            } else {
                openExitDialog(false);
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat == 0) {
                handleKey(event.key.keysym.sym);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                enterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN) {
                enterForeground();
            }
            break;
        default:
            break;
    }
}

void Player::handleKey(SDL_Keycode key) {
    if (overlay_.exitDialog()) {
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_y) {
            answerExitDialog(Overlay::Choice::Leave);
        } else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK || key == SDLK_n) {
            answerExitDialog(Overlay::Choice::Stay);
        }
        return;
    }
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
        engine_.touches().queueBackKey();
    }
}

void Player::handleMouse(const SDL_Event& event) {
    if (overlay_.titleCard()) {
        return;
    }
    if (overlay_.exitDialog()) {
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            answerExitDialog(
                overlay_.choiceAt(eventPoint(event.button.x, event.button.y), window_.windowSize()));
        }
        if (fingerDown_) {
            fingerDown_ = false;
            engine_.touches().queueCancelled(0, toDesign(eventPoint(event.button.x, event.button.y)));
        }
        return;
    }
    constexpr int kFinger = 0;
    auto& touches = engine_.touches();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
        fingerDown_ = true;
        touches.queueBegan(kFinger, toDesign(eventPoint(event.button.x, event.button.y)));
    } else if (event.type == SDL_MOUSEMOTION && fingerDown_) {
        touches.queueMoved(kFinger, toDesign(eventPoint(event.motion.x, event.motion.y)));
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
        fingerDown_ = false;
        touches.queueEnded(kFinger, toDesign(eventPoint(event.button.x, event.button.y)));
    }
}

// ---- the script

void Player::pushMouse(Uint32 type, engine::Point design) {
    const engine::Point w = toWindow(design);
    SDL_Event e{};
    e.type = type;
    const auto x = static_cast<Sint32>(std::lround(w.x));
    const auto y = static_cast<Sint32>(std::lround(w.y));
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window_.windowId();
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window_.windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void Player::pushKey(SDL_Keycode key) {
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
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }
}

void Player::queueScriptLine(const PlayerLine& line) {
    using Kind = sim::Command::Kind;
    using App = sim::Command::AppEvent;
    if (line.kind == PlayerLine::Kind::WindowClose) {
        steps_.push_back([] {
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
        case Kind::Drag: {
            steps_.push_back([this, p1] { pushMouse(SDL_MOUSEBUTTONDOWN, p1); });
            const long count = std::max(1L, std::lround(c.seconds * 60));
            for (long i = 1; i <= count; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(count);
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
            steps_.push_back([this, file = c.text] { window_.requestScreenshot(file); });
            break;
        case Kind::Dump:
            steps_.push_back(
                [this] { engine::traceDump(engine_.trace(), engine_.director().runningScene()); });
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
            sim::callHost(c);
            break;
    }
}

}  // namespace pantrio::player
