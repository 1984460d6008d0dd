#include "apps/pantrio/Player.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <ostream>

#include "apps/pantrio-sim/HostLine.h"
#include "apps/pantrio-sim/Numbers.h"
#include "apps/pantrio-sim/SceneLine.h"
#include "apps/pantrio/HostAnswers.h"
#include "apps/pantrio/SceneInspector.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Letterbox.h"
#include "engine/render/window/WindowRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeDump.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneTable.h"
#include "game/host/NativeEntry.h"

namespace pantrio::player {
namespace {

constexpr float kFrameSeconds = 1.0f / 60;
// Frames to wait for the director to end after the player was told to leave.
constexpr int kLeavingFrames = 30;
// The most game frames one display frame catches up after a stall (a dragged window, a slow frame);
// beyond that the game runs late rather than in a burst.
constexpr int kMostFramesATick = 6;
constexpr double kNoticeSeconds = 4;
// Marks the mouse events a script pushes, so that they are told from the real mouse.
constexpr Uint32 kScriptMouse = 0x50414e54;

// The finger of the window, as Android numbers a first finger.
constexpr int kFinger = 0;

engine::Point eventPoint(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Rows of the scene picker with arguments take these (the rest take 1 for each argument they need).
struct PickArguments {
    std::string_view scene;
    std::string_view arguments;
};
constexpr PickArguments kPickArguments[] = {
    {"checkout", "3 3"}, {"checkout", "10 5"}, {"quiz", "1"}, {"quiz", "2"}, {"loader", "1"},
};

std::vector<std::string> makePicks() {
    std::vector<std::string> picks;
    for (const SceneEntry& entry : pantrio::sceneTable()) {
        if (entry.maxArgs == 0) {
            picks.emplace_back(entry.name);
            continue;
        }
        bool given = false;
        for (const PickArguments& p : kPickArguments) {
            if (p.scene == entry.name) {
                picks.push_back(std::string(entry.name) + " " + std::string(p.arguments));
                given = true;
            }
        }
        if (!given) {
            std::string words = entry.name;
            for (int i = 0; i < entry.minArgs; ++i) {
                words += " 1";
            }
            picks.push_back(words);
        }
    }
    return picks;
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

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

const char* keyHelp() {
    return R"(  mouse                  the finger; touches in the black bars go nowhere
  Escape, Backspace      the device's back key (in the exit dialog: keep playing)
  Enter, y / Escape, n   the exit dialog: leave / keep playing
  P                      pause the game (the window keeps drawing)
  . (period)             while paused: one frame on
  , (comma)              while paused: ten frames on
  F1                     the overlay: frames a second, frame times, the layer, nodes, actions,
                         simulated time, the last touch
  F2                     the node inspector: the node under the mouse outlined and named
  Tab                    with the inspector: its parent, and the next parent
  F3                     the scene picker: 1-9, 0, a-z, the arrows and Enter, or a click
  F9                     start or stop recording into pantrio-DATE-TIME.script here
  F11                    fullscreen on and off
  F12                    a screenshot, pantrio-DATE-TIME.png here (its path on standard error)
  M                      sound off and on
)";
}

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
      picks_(makePicks()) {
    window_.setOverlay([this](SDL_Renderer* renderer, engine::Size output) {
        gatherView(0);
        text_.begin(renderer, output);
        overlay_.draw(renderer, output, text_);
        tools_.draw(renderer, output, view_, text_);
    });
}

Player::~Player() {
    window_.setOverlay({});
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
    startSceneOwed_ = !settings_.startScene.empty();
    pantrio::nativeInit(static_cast<int>(output.width), static_cast<int>(output.height));
    engine_.director().setRenderer(&timed_);
    lastTickCounter_ = SDL_GetPerformanceCounter();
    return true;
}

int Player::finish() {
    if (record_.recording()) {
        record_.stopFile(framesRun_);
        notes_ << "pantrio: recorded " << record_.path() << '\n';
    }
    engine_.director().setRenderer(nullptr);
    return scriptFailed_ ? 1 : 0;
}

int Player::run() {
    if (!start()) {
        return 1;
    }
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double owed = 0;
    for (bool going = true; going;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        owed = std::min(owed + static_cast<double>(now - last) / ticksPerSecond, kMostFramesATick * 1.0 / 60);
        last = now;
        // Whole frames only: the game's time moves by the simulator's step, never by a fraction.
        int frames = static_cast<int>(owed * 60);
        if (scripted_) {
            frames = 1;  // a script's waits count frames, as in the simulator
        }
        owed = std::max(0.0, owed - frames / 60.0);
        going = tick(frames);
        if (background_ && !scripted_) {
            SDL_WaitEventTimeout(nullptr, 100);  // like a paused surface: no frames at all
            last = SDL_GetPerformanceCounter();
            owed = 0;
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
        if (startSceneOwed_) {
            startSceneOwed_ = false;
            if (!jumpTo(settings_.startScene)) {
                leaving_ = true;
            }
        }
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
            if (event.key.repeat == 0 && !handleToolKey(event.key.keysym.sym)) {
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
                event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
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

bool Player::handleToolKey(SDL_Keycode key) {
    if (overlay_.exitDialog()) {
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_y) {
            answerExitDialog(Overlay::Choice::Leave);
            return true;
        }
        if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK || key == SDLK_n) {
            answerExitDialog(Overlay::Choice::Stay);
            return true;
        }
    }
    if (view_.picking) {
        const int count = static_cast<int>(picks_.size());
        if (key >= SDLK_1 && key <= SDLK_9) {
            pickScene(key - SDLK_1);
        } else if (key == SDLK_0) {
            pickScene(9);
        } else if (key >= SDLK_a && key <= SDLK_z) {
            pickScene(10 + (key - SDLK_a));
        } else if (key == SDLK_DOWN && count > 0) {
            view_.selected = (view_.selected + 1) % count;
        } else if (key == SDLK_UP && count > 0) {
            view_.selected = (view_.selected + count - 1) % count;
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            pickScene(view_.selected);
        } else if (key == SDLK_ESCAPE || key == SDLK_F3) {
            view_.picking = false;
        } else {
            return false;
        }
        return true;
    }
    switch (key) {
        case SDLK_F1:
            view_.stats = !view_.stats;
            return true;
        case SDLK_F2:
            inspecting_ = !inspecting_;
            inspectUp_ = 0;
            return true;
        case SDLK_TAB:
            if (inspecting_) {
                ++inspectUp_;
            }
            return inspecting_;
        case SDLK_F3:
            view_.picking = true;
            return true;
        case SDLK_p:
            togglePause();
            return true;
        case SDLK_PERIOD:
            stepsOwed_ += paused_ ? 1 : 0;
            return true;
        case SDLK_COMMA:
            stepsOwed_ += paused_ ? 10 : 0;
            return true;
        case SDLK_F9:
            toggleRecording();
            return true;
        case SDLK_F11:
            window_.setFullscreen(!window_.isFullscreen());
            return true;
        case SDLK_F12:
            takeScreenshot();
            return true;
        case SDLK_m:
            toggleMute();
            return true;
        default:
            return false;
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
    if (event.type == SDL_MOUSEMOTION && !fromScript) {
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

// ---- the tools

void Player::notice(const std::string& text) {
    view_.notice = text;
    noticeLeft_ = kNoticeSeconds;
    notes_ << "pantrio: " << text << '\n';
    notes_.flush();
}

void Player::togglePause() {
    paused_ = !paused_;
    stepsOwed_ = 0;
}

void Player::toggleRecording() {
    if (record_.recording()) {
        const std::string path = record_.path();
        record_.stopFile(framesRun_);
        notice("recording stopped: " + path + " (replay: " + record_.header().substr(2) + " --script " +
               path + ")");
        return;
    }
    const std::string path = "pantrio-" + timestamp() + ".script";
    std::string error;
    if (!record_.startFile(path, error)) {
        notice(error);
        return;
    }
    notice("recording into " + path + " (F9 stops)");
}

void Player::toggleMute() {
    muted_ = !muted_;
    if (muted_) {
        musicVolume_ = Mix_VolumeMusic(-1);
        Mix_MasterVolume(0);
        Mix_VolumeMusic(0);
    } else {
        Mix_MasterVolume(MIX_MAX_VOLUME);
        Mix_VolumeMusic(musicVolume_ >= 0 ? musicVolume_ : MIX_MAX_VOLUME);
    }
    notice(muted_ ? "sound off (M turns it on)" : "sound on");
}

void Player::takeScreenshot() {
    const std::string path = "pantrio-" + timestamp() + ".png";
    window_.requestScreenshot(path, [this, path](bool saved) {
        notice(saved ? "screenshot " + path : "the screenshot '" + path + "' could not be saved");
    });
    if (paused_ || background_) {
        drawOnly();
    }
}

void Player::pickScene(int row) {
    if (row < 0 || row >= static_cast<int>(picks_.size())) {
        return;
    }
    view_.selected = row;
    view_.picking = false;
    jumpTo(picks_[static_cast<std::size_t>(row)]);
}

bool Player::jumpTo(const std::string& words) {
    std::string error;
    if (!sim::checkSceneWords(words, error)) {
        notice(error);
        return false;
    }
    call("scene " + words);
    sim::runSceneWords(words);
    return true;
}

engine::Node* Player::inspected() const {
    engine::Scene* scene = engine_.director().runningScene();
    if (!inspecting_ || scene == nullptr || !mouseDesign_) {
        return nullptr;
    }
    engine::Node* node = nodeAt(*scene, *mouseDesign_);
    for (int i = 0; node != nullptr && i < inspectUp_ && node->parent() != nullptr; ++i) {
        node = node->parent();
    }
    return node;
}

void Player::gatherView(double /*tickSeconds*/) {
    const engine::Director& director = engine_.director();
    engine::Scene* scene = director.runningScene();
    view_.framesPerSecond = framesPerSecond_;
    view_.updateMs = updateSeconds_ * 1000;
    view_.drawMs = drawSeconds_ * 1000;
    view_.layer = layerName(scene);
    view_.counts = scene != nullptr ? countNodes(*scene) : SceneCounts{};
    view_.simSeconds = director.uptime();
    view_.frame = framesRun_;
    view_.recording = record_.recording();
    view_.muted = muted_;
    view_.paused = paused_;
    view_.picks = picks_;
    if (noticeLeft_ <= 0) {
        view_.notice.clear();
    }
    view_.outline.reset();
    view_.nodeLines.clear();
    if (const engine::Node* node = inspected()) {
        const engine::Letterbox box(director.designSize(), window_.outputSize());
        std::array<SDL_FPoint, 4> outline{};
        const auto corners = worldCorners(*node);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const engine::Point p = box.designToPixel(corners[i]);
            outline[i] = {p.x, p.y};
        }
        view_.outline = outline;
        view_.nodeLines = describeNode(*node);
    } else if (inspecting_) {
        view_.nodeLines = {"inspector: point at a node (F2 closes)"};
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
        e.motion.which = kScriptMouse;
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
    } else if (!scriptEndSaid_) {
        scriptEndSaid_ = true;
        notes_ << "pantrio: the script has ended; the window stays open for you (close it to leave)\n";
        notes_.flush();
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
        case Kind::Cancel:
            steps_.push_back([this, p1] {
                fingerDown_ = false;
                queueInput(InputKind::Cancel, p1);
            });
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
            steps_.push_back([this, file = c.text, number = c.line] {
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
                engine::traceDump(engine_);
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
            call(line.text);
            sim::callHost(c);
            break;
    }
}

}  // namespace pantrio::player
