// The player's tools: the keys a game maker uses, the scene picker, the recorder's key, the
// inspector and what the overlay shows.
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <set>

#include "apps/pantrio-sim/HostLine.h"
#include "apps/pantrio-sim/SceneLine.h"
#include "apps/pantrio-sim/Script.h"
#include "apps/pantrio-sim/SoundWords.h"
#include "apps/pantrio/HostKeys.h"
#include "apps/pantrio/Player.h"
#include "apps/pantrio/SceneInspector.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/render/Letterbox.h"
#include "engine/render/window/WindowRenderer.h"
#include "engine/resources/PackSwitch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneTable.h"

namespace pantrio::player {
namespace {

// Each new notice starts this time again, and `gatherView` takes the text away once it has run
// out.
constexpr double kNoticeSeconds = 4;

// Local time down to the second, 15 characters in all. Two calls within one second give the same
// text, which is why `freshFile` adds numbers.
std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A file of the session in the working folder (where the maker started the player), named by the
// time; a name that is taken, on the disk or by an earlier request of this session whose file is
// still to be written, gets a number, so that nothing is ever overwritten. Absolute, so that the
// message says where it is.
std::string freshFile(std::set<std::string>& handedOut, const std::string& extension) {
    // The overloads with an error code don't throw. If the working folder can't be read, `folder`
    // is empty and the path is just the file name.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::current_path(ignored);
    const std::string stem = "pantrio-" + timestamp();
    // The first try has no number, the next ones end in "-2", "-3" and so on before the extension.
    for (int n = 1;; ++n) {
        const std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        std::string path = (folder / name).string();
        if (!handedOut.contains(path) && !std::filesystem::exists(path, ignored)) {
            handedOut.insert(path);
            return path;
        }
    }
}

// Rows of the scene picker with arguments take these (the rest take 1 for each argument they need).
struct PickArguments {
    std::string_view scene;
    std::string_view arguments;
};
// A scene may stand here more than once: each entry becomes its own picker row, in this order, at
// the scene's place in the scene table.
constexpr PickArguments kPickArguments[] = {
    {"checkout", "3 3"},   // three coins from the seafood counter
    {"checkout", "10 5"},  // the most coins, from the toy counter
    {"quiz", "1"},         // from the main menu
    {"quiz", "2"},         // from the department chooser
    {"loader", "1"},       // the user centre's level, vegetables
    {"loader", "2"},       // and fruit
};

}  // namespace

// Scales below one are written as a fraction: 0.125 gives 1 / 0.125 + 0.5 = 8.5, cut to 8, so
// "1/8x". The half rounds the quotient to the nearest whole number. From one up the scale is
// simply cut to a whole number, so 4.0 is "4x".
std::string timeScaleWords(double scale) {
    return scale >= 1 ? std::to_string(static_cast<int>(scale)) + "x"
                      : "1/" + std::to_string(static_cast<int>(1 / scale + 0.5)) + "x";
}

// The rows follow the order of the scene table, and the picker's keys count rows, so a change to
// the table or to `kPickArguments` moves the keys of the rows after it.
std::vector<std::string> scenePicks() {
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
        // A scene that needs two arguments and has no entry above becomes "name 1 1"; one whose
        // arguments are all optional becomes just its name.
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

const char* keyHelp() {
    return R"(  mouse                  the finger; touches in the black bars go nowhere
  Escape, Backspace      the device's back key (in the exit dialog: keep playing)
  Enter, y / Escape, n   the exit dialog: leave / keep playing
  P                      pause the game (the window keeps drawing)
  . (period)             while paused: one frame on
  , (comma)              while paused: ten frames on
  F1                     the overlay: frames a second, frame times, the layer, nodes, actions,
                         simulated time, the last touch, the last sounds
  F2                     the node inspector: the picture under the mouse outlined and named
  Tab, Shift+Tab         with the inspector: up to its parent, and back down
  F3                     the scene picker: 1-9, 0, a-z, the arrows and Enter, or a click
  F4                     the running scene's touch and drop areas and its buttons, over the picture
  F9                     start or stop recording into pantrio-DATE-TIME.script in the folder the
                         player started in (never over a file; the path on standard error)
  F11                    fullscreen on and off
  F12                    a screenshot of the game without the tool panels, pantrio-DATE-TIME.png
                         in the same folder (never over a file; the path on standard error)
  M                      sound off and on
  F5, F6                 host answers: the user centre opens level 102 (vegetables), 103 (fruit)
  F7                     host answer: the user centre's levels text, from the --levels-info file
  F8                     host answer: the user centre's quiz request
  [ ]                    time slower and faster, 1/8x to 8x (the same frames: a recording replays)
  C                      captions: the spoken word at the bottom of the picture while it plays
  L                      the look of the pictures: the labelled pack and the child's (no slot names
                         or frame numbers), while the game plays on as it was
)";
}

// True means that the key is used up here. The open exit dialog is asked first, then the scene
// picker, then the tools, so one key can mean different things: Escape keeps playing in the dialog
// and closes the picker, but is no tool key otherwise. Keys that the dialog has no answer for go
// on to the picker and the tools.
bool Player::handleToolKey(SDL_Keycode key, Uint16 mod) {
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
        // SDL's codes for digits and letters are their character codes, so they run without gaps
        // and a subtraction gives the row: "1" is row 0, "9" row 8, "0" row 9, "a" row 10 and "c"
        // row 12. `pickScene` ignores a row past the end. Because letters are taken here, P or M
        // picks a row while the picker is open and doesn't pause or mute.
        if (key >= SDLK_1 && key <= SDLK_9) {
            pickScene(key - SDLK_1);
        } else if (key == SDLK_0) {
            pickScene(9);
        } else if (key >= SDLK_a && key <= SDLK_z) {
            pickScene(10 + (key - SDLK_a));
        } else if (key == SDLK_DOWN && count > 0) {
            view_.selected = (view_.selected + 1) % count;
        } else if (key == SDLK_UP && count > 0) {
            // `count` is added first because the remainder of a negative number is negative in
            // C++: from row 0 of 20 this gives 19, where -1 % 20 would stay -1.
            view_.selected = (view_.selected + count - 1) % count;
        } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            pickScene(view_.selected);
        } else if (key == SDLK_ESCAPE || key == SDLK_F3) {
            view_.picking = false;
        } else {
            // The picker stays open, and the key is left to the caller without reaching the tools
            // below. The up and down arrows end here too when there are no rows.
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
            // The inspector starts at the node right under the mouse, whatever parent was reached
            // the last time.
            inspectUp_ = 0;
            return true;
        case SDLK_TAB:
            // Tab walks up to the parent, Shift+Tab back down towards the node under the mouse.
            // At the scene Tab stays, so that Shift+Tab comes down at once.
            if (inspecting_ && (mod & KMOD_SHIFT) != 0) {
                inspectUp_ = std::max(0, inspectUp_ - 1);
            } else if (const engine::Node* node = inspected(); node != nullptr && node->parent() != nullptr) {
                ++inspectUp_;
            }
            // Tab is used up only while the inspector is on. When it is off, `inspected()` gives
            // null above and the count doesn't move.
            return inspecting_;
        case SDLK_F3:
            view_.picking = true;
            return true;
        case SDLK_F4:
            view_.showAreas = !view_.showAreas;
            return true;
        case SDLK_p:
            togglePause();
            return true;
        case SDLK_PERIOD:
            // Steps add up, so two presses of the period and one of the comma owe 12 frames. While
            // the game runs the key is still used up but owes nothing.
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
        case SDLK_c:
            toggleCaptions();
            return true;
        case SDLK_l:
            switchLook();
            return true;
        case SDLK_F5:
        case SDLK_F6:
        case SDLK_F7:
        case SDLK_F8:
            answerFromKeyboard(key);
            return true;
        case SDLK_LEFTBRACKET:
            changeTimeScale(-1);
            return true;
        case SDLK_RIGHTBRACKET:
            changeTimeScale(1);
            return true;
        default:
            return false;
    }
}

// ---- the tools

void Player::notice(const std::string& text) {
    // The text goes both to the overlay and to the notes stream. The overlay holds one notice at a
    // time, so a new one replaces the last; the notes keep them all. The flush makes a line appear
    // there at once.
    view_.notice = text;
    noticeLeft_ = kNoticeSeconds;
    notes_ << "pantrio: " << text << '\n';
    notes_.flush();
}

void Player::togglePause() {
    paused_ = !paused_;
    // Steps asked for but not yet run belong to the pause that is ending or to none, so neither
    // the running game nor the next pause takes them over.
    stepsOwed_ = 0;
}

void Player::toggleRecording() {
    if (record_.recording()) {
        // The path is copied before the recording is stopped, so the messages below don't depend
        // on what `stopFile` leaves in the record.
        const std::string path = record_.path();
        record_.stopFile(framesRun_);
        // Write errors are looked at only after the stop, so the message covers the closing of the
        // file too.
        if (record_.failed()) {
            notice("writing the recording '" + path + "' failed");
            return;
        }
        // The header's first two characters are cut off and the rest begins the replay command
        // shown to the maker. The header has to be at least two characters long, since `substr`
        // throws on a start past the end.
        notice("recording stopped: " + path + " (replay: " + record_.header().substr(2) + " --script " +
               path + ")");
        return;
    }
    // The name counts as handed out even if the file then can't be opened, so another try in the
    // same second gets the next number.
    const std::string path = freshFile(filesHandedOut_, ".script");
    std::string error;
    if (!record_.startFile(path, error)) {
        notice(error);
        return;
    }
    notice("recording into " + path + " (F9 stops)");
}

void Player::toggleMute() {
    muted_ = !muted_;
    // Without an open mixer there is nothing to turn down (and nothing to hear).
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        notice(muted_ ? "sound off (there is no sound device)" : "sound on");
        return;
    }
    if (muted_) {
        // -1 only asks for the volume. It has to be read before the music is set to 0 below, or
        // unmuting would bring back silence. The master volume works on the sound channels and not
        // on the music, which is why both are set.
        musicVolume_ = Mix_VolumeMusic(-1);
        Mix_MasterVolume(0);
        Mix_VolumeMusic(0);
    } else {
        Mix_MasterVolume(MIX_MAX_VOLUME);
        // `musicVolume_` is -1 until a mute has read a real volume; the full volume is used then.
        Mix_VolumeMusic(musicVolume_ >= 0 ? musicVolume_ : MIX_MAX_VOLUME);
    }
    notice(muted_ ? "sound off (M turns it on)" : "sound on");
}

void Player::changeTimeScale(int steps) {
    constexpr int kSlowest = -3;  // 1/8 x
    constexpr int kFastest = 3;   // 8 x
    // The step is an exponent of two: from 0, two presses of ] give 2, which is 4x. At either end
    // further presses leave the step as it is, though the line and the notice below are still
    // given.
    timeScaleStep_ = std::clamp(timeScaleStep_ + steps, kSlowest, kFastest);
    // Real time left over from the old speed is dropped, so it isn't turned into frames at the new
    // one.
    realOwed_ = 0;
    // The frames are the same at any speed; the recording says where the maker changed it, for
    // whoever reads the bug report.
    const char* pace = timeScale() > 1   ? "played faster"
                       : timeScale() < 1 ? "played slower"
                                         : "at the real speed";
    // The leading '#' makes the line a comment in the script language, so it changes nothing in a
    // replay.
    call("# time at " + timeScaleWords(timeScale()) + " from here (the same frames, " + pace + ")");
    notice("time runs at " + timeScaleWords(timeScale()) + " ([ slower, ] faster)");
}

void Player::answerFromKeyboard(SDL_Keycode key) {
    std::string error;
    // The key is first turned into a line of the script language and then parsed like one, so a
    // host answer given by hand and one from a script take the same form. Without a line, `error`
    // says why.
    const std::optional<std::string> line = hostKeyLine(key, settings_.levelsInfoFile, error);
    if (!line) {
        notice(error);
        return;
    }
    // Before its first scene the game is still behind the opening video, where no host answers.
    if (!movieEnded_) {
        notice("the game has not started yet: '" + *line + "' waits for no one");
        return;
    }
    // The line number is 0 because the line comes from a key and not from a script.
    const sim::ParsedLine parsed = sim::parseLine(*line, 0);
    if (!parsed.command) {
        notice("'" + *line + "' is not a host line: " + (parsed.error ? parsed.error->message : ""));
        return;
    }
    // The line is passed on before the host is called, so that it stands ahead of whatever the
    // answer sets off in the game.
    call(*line);
    sim::callHost(*parsed.command);
    // Only the notice is shortened, to 77 characters and three dots, 80 in all; `call` has been
    // given the whole line.
    notice(line->size() > 80 ? line->substr(0, 77) + "..." : *line);
}

void Player::toggleCaptions() {
    // This only shows or hides the words: `heardSound` notes sounds whether captions are on or
    // off, and `gatherView` asks for the caption when they are on.
    captions_ = !captions_;
    notice(captions_ ? "captions on: spoken words show at the bottom (C hides them)" : "captions off");
}

void Player::switchLook() {
    if (settings_.labelledPack.empty() || settings_.childPack.empty()) {
        notice("the pack of --assets has no other look (L switches between the built pack's two)");
        return;
    }
    // Only the files the pictures are drawn from change: the game, its trace and a recording go on
    // as they were, so nothing of it goes into the recording.
    const bool child = !childLook_;
    const std::string problem = engine::switchAssetPack(engine_.files(), engine_.textures(), engine_.frames(),
                                                        child ? settings_.childPack : settings_.labelledPack);
    if (!problem.empty()) {
        notice("the look stays as it is: " + problem);
        return;
    }
    childLook_ = child;
    notice(child ? "the child's look: no slot names or frame numbers (L: the labelled look)"
                 : "the labelled look: slot names and frame numbers (L: the child's look)");
}

void Player::heardSound(const std::string& file, bool music) {
    // One reading of the game's uptime serves both the overlay's list and the verbose line, so the
    // two agree on when the sound started. It is game time, not clock time.
    const double now = engine_.director().uptime();
    sounds_.heard(file, music, now);
    if (settings_.verbose) {
        notes_ << "pantrio: " << sim::soundLine(now, file, music) << '\n';
    }
}

void Player::takeScreenshot() {
    const std::string path = freshFile(filesHandedOut_, ".png");
    // The result comes through the callback, which may run after this method has returned. It
    // therefore holds its own copy of the path, and the player has to live as long as a request is
    // waiting.
    window_.requestScreenshot(path, [this, path](bool saved) {
        notice(saved ? "screenshot " + path : "the screenshot '" + path + "' could not be saved");
    });
    // While the game is paused or in the background the picture is drawn right here, so that the
    // request doesn't wait for a game frame.
    if (paused_ || background_) {
        drawOnly();
    }
}

void Player::pickScene(int row) {
    // The letter keys can ask for rows up to 35, whatever the length of the list. A row that isn't
    // there does nothing, and the picker stays open.
    if (row < 0 || row >= static_cast<int>(picks_.size())) {
        return;
    }
    view_.selected = row;
    view_.picking = false;
    jumpTo(picks_[static_cast<std::size_t>(row)]);
}

// True means that the words were valid and the jump was accepted, not that the scene is already
// running. Bad words are refused here with a notice and never reach the queue.
bool Player::jumpTo(const std::string& words) {
    std::string error;
    if (!sim::checkSceneWords(words, error)) {
        notice(error);
        return false;
    }
    // Before the video has ended the game's first scene is still to come and would win over the
    // jump: it waits for the game, as input does.
    jumpsOwed_.push_back(words);
    // Once the video has ended this runs the jump at once. Every jump goes through the queue, so
    // those that had to wait run in the order they were asked for.
    runOwedJumps();
    return true;
}

void Player::runOwedJumps() {
    if (!movieEnded_) {
        return;
    }
    // An entry is removed only after it has been used, since both calls read it from the front of
    // the queue. For "checkout 3 3" the line passed to `call` is "scene checkout 3 3", ahead of
    // the jump itself.
    for (; !jumpsOwed_.empty(); jumpsOwed_.pop_front()) {
        call("scene " + jumpsOwed_.front());
        sim::runSceneWords(jumpsOwed_.front());
    }
}

// Gives null when the inspector is off, no scene is running or the mouse has no design point. The
// node is looked up afresh at each call, so no pointer to a node that the game may have removed is
// kept.
engine::Node* Player::inspected() const {
    engine::Scene* scene = engine_.director().runningScene();
    if (!inspecting_ || scene == nullptr || !mouseDesign_) {
        return nullptr;
    }
    engine::Node* node = nodeAt(*scene, *mouseDesign_);
    // The walk ends at the topmost node even if more steps are owed. With `inspectUp_` at 3 and a
    // node two levels below the scene it stops at the scene, as can happen when the mouse moves to
    // a shallower node.
    for (int i = 0; node != nullptr && i < inspectUp_ && node->parent() != nullptr; ++i) {
        node = node->parent();
    }
    return node;
}

// Fills in what the overlay shows from the present state of the player and the scene. `view_`
// lives on between calls, so parts that may not apply this time, such as the outline, the areas
// and the node's lines, are emptied first. `picking`, `selected`, `stats` and `showAreas` are set
// by the keys and are left alone.
void Player::gatherView() {
    const engine::Director& director = engine_.director();
    engine::Scene* scene = director.runningScene();
    view_.framesPerSecond = framesPerSecond_;
    view_.updateMs = updateSeconds_ * 1000;
    view_.drawMs = drawSeconds_ * 1000;
    view_.layer = layerName(scene);
    view_.standIn.clear();
    // Only the scene's first child is asked for this text. Its prefix is cut off, and without the
    // prefix `view_.standIn` stays empty.
    if (scene != nullptr && !scene->children().empty()) {
        constexpr std::string_view kStandIn = "stand-in: ";
        const std::string* user = scene->children().front()->userText();
        if (user != nullptr && user->starts_with(kStandIn)) {
            view_.standIn = user->substr(kStandIn.size());
        }
    }
    view_.counts = scene != nullptr ? countNodes(*scene) : SceneCounts{};
    view_.simSeconds = director.uptime();
    view_.frame = framesRun_;
    view_.recording = record_.recording();
    view_.muted = muted_;
    view_.timeScale = timeScaleWords(timeScale());
    view_.sounds.assign(sounds_.recent().begin(), sounds_.recent().end());
    view_.caption = captions_ ? sounds_.caption(director.uptime()) : std::string();
    view_.paused = paused_;
    view_.picks = picks_;
    // `notice` sets the text and the time; here the text is only removed when none of that time is
    // left.
    if (noticeLeft_ <= 0) {
        view_.notice.clear();
    }
    view_.areas.clear();
    if (view_.showAreas && scene != nullptr) {
        // The letterbox is made from the present output size each time, so the areas still fit the
        // picture after a resize or a change to fullscreen.
        view_.areas = sceneAreas(*scene, engine::Letterbox(director.designSize(), window_.outputSize()));
    }
    view_.outline.reset();
    view_.nodeLines.clear();
    if (const engine::Node* node = inspected()) {
        const engine::Letterbox box(director.designSize(), window_.outputSize());
        std::array<SDL_FPoint, 4> outline{};
        const auto corners = worldCorners(*node);
        // Corners come in design coordinates and are turned into output pixels for drawing.
        // `outline` has four places, so `worldCorners` must not give more than four corners.
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const engine::Point p = box.designToPixel(corners[i]);
            outline[i] = {p.x, p.y};
        }
        view_.outline = outline;
        view_.nodeLines = describeNode(*node);
        // `inspected()` gives null without a mouse point, so `mouseDesign_` has a value here. The
        // lines go to the side away from the mouse: in a design 800 wide, a mouse at 300 puts them
        // on the right, one at 400 or beyond on the left.
        view_.nodeLinesRight = mouseDesign_->x < director.designSize().width / 2;
    } else if (inspecting_) {
        view_.nodeLines = {"inspector: point at a node (F2 closes)"};
    }
}

}  // namespace pantrio::player
