#include "apps/pantrio/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "apps/pantrio-sim/Numbers.h"
#include "apps/pantrio-sim/SoundWords.h"
#include "apps/pantrio/HostAnswers.h"
#include "apps/pantrio/StopSignals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Letterbox.h"
#include "engine/render/window/WindowRenderer.h"
#include "game/app/NativeEntry.h"

namespace pantrio::player {
namespace {

constexpr float kFrameSeconds = 1.0f / 60;
// Frames to wait for the director to end after the player was told to leave.
constexpr int kLeavingFrames = 30;
// The most game frames one display frame catches up after a stall (a dragged window, a slow frame);
// beyond that the game runs late rather than in a burst.
constexpr int kMostFramesATick = 6;

// The finger of the window, as Android numbers a first finger.
constexpr int kFinger = 0;

engine::Point eventPoint(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A design point as the script writes it, and the point the game is given: the one the simulator
// reads back from those words, so that a replay touches exactly where the session did.
std::string coordinate(float v, float& readBack) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    std::string s = text;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    if (s == "-0") {
        s = "0";
    }
    readBack = static_cast<float>(sim::parseNumber(s).value_or(0));
    return s;
}

}  // namespace

void Player::TimedRenderer::drawFrame(engine::Director& director) {
    const Uint64 start = SDL_GetPerformanceCounter();
    inner_.drawFrame(director);
    lastSeconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
}

Player::Player(engine::Engine& engine, engine::WindowRenderer& window, HostAnswers& answers,
               PlayerSettings settings, std::ostream& out, std::ostream& notes)
    : engine_(engine),
      window_(window),
      answers_(answers),
      settings_(std::move(settings)),
      out_(out),
      notes_(notes),
      timed_(window),
      record_(settings_.replayHeader),
      picks_(scenePicks()),
      captions_(settings_.captions),
      childLook_(settings_.childLook) {
    // The host's stand-ins (the title card, the exit dialog) are what the device's screen would
    // show; the tool panels are the maker's and stay out of screenshots.
    window_.setOverlay([this](SDL_Renderer* renderer, engine::Size output) {
        gatherView();
        text_.begin(renderer, output);
        drawAreas(renderer, output, view_.areas, text_);
        drawCaption(renderer, output, view_.caption, text_);
        overlay_.draw(renderer, output, text_);
    });
    window_.setPanels(
        [this](SDL_Renderer* renderer, engine::Size output) { tools_.draw(renderer, output, view_, text_); });
}

Player::~Player() {
    window_.setOverlay({});
    window_.setPanels({});
    engine_.audio().setListener({});
    if (engine_.director().renderer() == &timed_) {
        engine_.director().setRenderer(nullptr);
    }
}

void Player::setScript(std::vector<PlayerLine> script) {
    script_ = std::move(script);
    scripted_ = true;
}

std::optional<engine::Point> Player::toDesign(engine::Point window) const {
    return engine::Letterbox(engine_.director().designSize(), window_.windowSize()).pixelToDesign(window);
}

engine::Point Player::toWindow(engine::Point design) const {
    return engine::Letterbox(engine_.director().designSize(), window_.windowSize()).designToPixel(design);
}

bool Player::start() {
    const engine::Size output = window_.outputSize();
    out_ << "pantrio: " << static_cast<int>(output.width) << "x" << static_cast<int>(output.height)
         << " pixels, drawing with " << window_.driver() << '\n';
    out_.flush();
    if (!settings_.recordFile.empty()) {
        std::string error;
        if (!record_.startFile(settings_.recordFile, error)) {
            notes_ << "pantrio: " << error << '\n';
            return false;
        }
        notes_ << "pantrio: recording into " << settings_.recordFile << '\n';
    }
    if (!settings_.startScene.empty() && !jumpTo(settings_.startScene)) {
        return false;
    }
    engine_.audio().setListener([this](const std::string& file, bool music) { heardSound(file, music); });
    pantrio::nativeInit(static_cast<int>(output.width), static_cast<int>(output.height));
    engine_.director().setRenderer(&timed_);
    lastTickCounter_ = SDL_GetPerformanceCounter();
    return true;
}

int Player::finish() {
    bool failed = scriptFailed_;
    if (record_.recording()) {
        record_.stopFile(framesRun_);
        if (record_.failed()) {
            notes_ << "pantrio: writing the recording '" << record_.path() << "' failed\n";
            failed = true;
        } else {
            notes_ << "pantrio: recorded " << record_.path()
                   << "; replay it with: " << record_.header().substr(2) << " --script " << record_.path()
                   << '\n';
        }
    }
    engine_.director().setRenderer(nullptr);
    return failed ? 1 : 0;
}

double Player::timeScale() const {
    return std::ldexp(1.0, timeScaleStep_);
}

int Player::framesOwed(double realSeconds) {
    // Slow motion and fast forward change how many frames real time owes, never the frame's step:
    // the game runs the same frames at any speed, so a session recorded at 4x replays as it played.
    const double scale = timeScale();
    realOwed_ =
        std::min(realOwed_ + std::max(0.0, realSeconds), kMostFramesATick / (60.0 * std::min(scale, 1.0)));
    // Whole frames only: the game's time moves by the simulator's step, never by a fraction.
    const int frames = static_cast<int>(realOwed_ * 60 * scale + 1e-9);
    realOwed_ = std::max(0.0, realOwed_ - frames / (60.0 * scale));
    return frames;
}

int Player::run() {
    if (!start()) {
        return 1;
    }
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (bool going = true; going;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const int owed = framesOwed(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        going = tick(scripted_ ? 1 : owed);  // a script's waits count frames, as in the simulator
        if (background_ && !scripted_) {
            SDL_WaitEventTimeout(nullptr, 100);  // like a paused surface: no frames at all
            last = SDL_GetPerformanceCounter();
            realOwed_ = 0;
            continue;
        }
        // Pace to the frame interval; a vsynced present may already have waited for most of it.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (spent < kFrameSeconds) {
            SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
        }
    }
    return finish();
}

bool Player::tick(int gameFrames) {
    const Uint64 counter = SDL_GetPerformanceCounter();
    const double tickSeconds =
        static_cast<double>(counter - lastTickCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTickCounter_ = counter;
    if (tickSeconds > 0) {
        framesPerSecond_ = framesPerSecond_ * 0.9 + 0.1 / tickSeconds;
    }
    noticeLeft_ -= tickSeconds;

    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
        handleEvent(event);
    }
    if (stopSignalled()) {
        notes_ << "pantrio: ended by a signal\n";
        return false;
    }
    if (leaving_ && ++leavingFrames_ > kLeavingFrames) {
        return false;  // the game did not end its director: leave anyway
    }
    if (engine_.director().hasEnded()) {
        return false;
    }
    int run = 0;
    // In the background a device runs no frames; a script's waits still do, as in the simulator.
    if (!background_ || scripted_) {
        int frames = std::max(0, gameFrames);
        if (paused_) {
            frames = std::min(stepsOwed_, frames > 0 ? 1 : 0);
            stepsOwed_ -= frames;
        }
        for (int i = 0; i < frames && !engine_.director().hasEnded(); ++i) {
            // Only the last frame of a catch-up draws: the others would only wait for the display.
            engine_.director().setRenderer(i + 1 == frames ? &timed_ : nullptr);
            gameFrame();
            ++run;
        }
        engine_.director().setRenderer(&timed_);
        if (run == 0) {
            // A script that paused the game goes on a line a display frame, so that it can step.
            if (paused_ && scripted_) {
                runScriptStep();
            }
            drawOnly();
        }
    }
    return !engine_.director().hasEnded();
}

void Player::gameFrame() {
    if (titleCardLeft_ >= 0) {
        titleCardLeft_ -= kFrameSeconds;
        if (titleCardLeft_ < 0) {
            overlay_.setTitleCard(false);
            movieEndOwed_ = true;
        }
    }
    // The host reports the video's end between frames, as a queued event on the device would.
    if (movieEndOwed_) {
        movieEndOwed_ = false;
        call("host movie-end");
        pantrio::nativePlayMovieEnd();
        movieEnded_ = true;
        runOwedJumps();
    }
    // While the title card stands for the video the game is not on the screen: input waits.
    if (!overlay_.titleCard()) {
        deliverInput();
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    timed_.lastSeconds = 0;
    engine_.director().mainLoop(kFrameSeconds);
    const double total = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    updateSeconds_ = total - timed_.lastSeconds;
    if (timed_.lastSeconds > 0) {
        drawSeconds_ = timed_.lastSeconds;
    }
    ++framesRun_;
    answerHost();
    if (scripted_) {
        runScriptStep();
    }
}

void Player::drawOnly() {
    const Uint64 start = SDL_GetPerformanceCounter();
    window_.drawFrame(engine_.director());
    drawSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
}

void Player::call(const std::string& line) {
    record_.call(framesRun_, line);
}

// ---- input for the game

void Player::queueInput(InputKind kind, engine::Point at) {
    if (kind == InputKind::Move && !inputs_.empty() && inputs_.back().kind == InputKind::Move) {
        inputs_.back().at = at;  // the game sees one move a frame: the newest place of the finger
        return;
    }
    inputs_.push_back({kind, at});
}

void Player::deliverInput() {
    if (inputs_.empty()) {
        return;
    }
    const GameInput input = inputs_.front();
    inputs_.pop_front();
    auto& touches = engine_.touches();
    if (input.kind == InputKind::Back) {
        record_.input(framesRun_, "back");
        touches.queueBackKey();
        return;
    }
    engine::Point at;
    const std::string words = coordinate(input.at.x, at.x) + " " + coordinate(input.at.y, at.y);
    switch (input.kind) {
        case InputKind::Down:
            record_.input(framesRun_, "down " + words);
            touches.queueBegan(kFinger, at);
            break;
        case InputKind::Move:
            record_.input(framesRun_, "move " + words);
            touches.queueMoved(kFinger, at);
            break;
        case InputKind::Up:
            record_.input(framesRun_, "up " + words);
            touches.queueEnded(kFinger, at);
            break;
        case InputKind::Cancel:
            record_.input(framesRun_, "cancel " + words);
            touches.queueCancelled(kFinger, at);
            break;
        case InputKind::Back:
            break;
    }
    view_.lastTouch = at;
}

// ---- the host's part

void Player::answerHost() {
    if (answers_.takeMovieRequest()) {
        if (settings_.titleCardSeconds > 0) {
            overlay_.setTitleCard(true);
            titleCardLeft_ = settings_.titleCardSeconds;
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
    // The host's dialog takes the screen: a finger on the game is cancelled, as Android does.
    if (fingerDown_) {
        fingerDown_ = false;
        queueInput(InputKind::Cancel, view_.lastTouch.value_or(engine::Point()));
    }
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
        call("host close-app");
        pantrio::nativeCloseApp();
        leaving_ = true;
    } else if (dialogAskedByGame_) {
        // Only the game's own request expects an answer; a closed window that is kept open does not.
        call("host cancel-close");
        pantrio::nativeCancleCloseApp();
    }
    out_.flush();
}

void Player::enterBackground() {
    if (!background_) {
        background_ = true;
        call("app background");
        pantrio::applicationDidEnterBackground();
    }
}

void Player::enterForeground() {
    if (background_) {
        background_ = false;
        call("app foreground");
        pantrio::applicationWillEnterForeground();
    }
}

void Player::loseContext() {
    const engine::Size output = window_.outputSize();
    text_.dropTextures();
    call("app context-lost");
    pantrio::nativeInit(static_cast<int>(output.width), static_cast<int>(output.height));
}

// ---- window events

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
            if (event.key.repeat == 0 && !handleToolKey(event.key.keysym.sym, event.key.keysym.mod)) {
                handleGameKey(event.key.keysym.sym);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_WINDOWEVENT:
            // A script plays its own app events; the window's would make its run differ.
            if (scripted_) {
                break;
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && settings_.pauseOnFocusLoss)) {
                enterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                enterForeground();
            }
            break;
        default:
            break;
    }
}

void Player::handleGameKey(SDL_Keycode key) {
    if (overlay_.exitDialog()) {
        return;
    }
    if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
        queueInput(InputKind::Back, {});
    }
}

void Player::handleMouse(const SDL_Event& event) {
    const bool fromScript = event.type == SDL_MOUSEMOTION ? event.motion.which == kScriptMouse
                                                          : event.button.which == kScriptMouse;
    const engine::Point window = event.type == SDL_MOUSEMOTION ? eventPoint(event.motion.x, event.motion.y)
                                                               : eventPoint(event.button.x, event.button.y);
    const std::optional<engine::Point> design = toDesign(window);
    if (event.type == SDL_MOUSEMOTION) {
        if (mouseDesign_ != design) {
            inspectUp_ = 0;
        }
        mouseDesign_ = design;
    }
    // The title card is the host's video: the real mouse on it reaches no game; a script's touches
    // wait for the game with everything else.
    if (overlay_.titleCard() && !fromScript) {
        return;
    }
    const bool leftDown = event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT;
    const bool leftUp = event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT;
    if (overlay_.exitDialog()) {
        if (leftDown) {
            answerExitDialog(overlay_.choiceAt(window, window_.windowSize()));
        }
        return;
    }
    if (view_.picking && leftDown) {
        const engine::Size windowSize = window_.windowSize();
        const engine::Size output = window_.outputSize();
        // The panel is laid out in output pixels; mouse events come in window coordinates.
        const float sx = windowSize.width > 0 ? output.width / windowSize.width : 1;
        const float sy = windowSize.height > 0 ? output.height / windowSize.height : 1;
        if (auto row = tools_.pickAt({window.x * sx, window.y * sy}, output, picks_.size())) {
            pickScene(*row);
            return;
        }
    }
    if (leftDown && !fingerDown_) {
        if (!design) {
            return;  // in a letterbox bar: no touch
        }
        fingerDown_ = true;
        queueInput(InputKind::Down, *design);
        return;
    }
    if (!fingerDown_ || !(leftUp || event.type == SDL_MOUSEMOTION)) {
        return;
    }
    // A finger that wanders into a bar stays at the edge of the picture until it lifts.
    const engine::Size area = engine_.director().designSize();
    const engine::Letterbox box(area, window_.windowSize());
    const float s = box.scale();
    const engine::Rect r = box.area();
    engine::Point at =
        design.value_or(engine::Point(s > 0 ? std::clamp((window.x - r.minX()) / s, 0.0f, area.width) : 0,
                                      s > 0 ? std::clamp((r.maxY() - window.y) / s, 0.0f, area.height) : 0));
    if (leftUp) {
        fingerDown_ = false;
        queueInput(InputKind::Up, at);
    } else {
        queueInput(InputKind::Move, at);
    }
}

}  // namespace pantrio::player
