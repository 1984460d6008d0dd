#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apps/pantrio/Overlay.h"
#include "apps/pantrio/PlayerScript.h"
#include "apps/pantrio/SessionRecord.h"
#include "apps/pantrio/SoundsSeen.h"
#include "apps/pantrio/TextPainter.h"
#include "apps/pantrio/ToolsPanel.h"
#include "engine/core/Geometry.h"
#include "engine/director/Renderer.h"

namespace engine {
class Engine;
class Node;
class WindowRenderer;
}  // namespace engine

namespace pantrio::player {

class HostAnswers;

// How a player session is set up beyond its engine.
struct PlayerSettings {
    double titleCardSeconds = 1.5;
    std::string recordFile;        // record the session into this script from the start ("" none)
    std::string startScene;        // scene-table words to jump to once the game runs ("" none)
    std::string replayHeader;      // the recording's first line (the simulator options of this world)
    bool verbose = false;          // every sound that starts on the notes, as the simulator's --verbose
    bool captions = false;         // spoken words at the bottom of the picture from the start (C)
    std::string levelsInfoFile;    // the user centre's text that F7 gives the game ("" none)
    bool pauseOnFocusLoss = true;  // the window losing the focus is the app going to the background
    // The built pack's two looks, which L switches between while the game runs (both "" for a pack
    // of the maker's own, which has no other look), and whether the game starts in the child's.
    std::string labelledPack;
    std::string childPack;
    bool childLook = false;
};

// The desktop player's frame loop around an engine that is already made, with the game not yet
// started: it starts the game the way the host does (native initialisation with the drawable size,
// the opening video, the first scene), then turns window events into the game's input and lifecycle.
// The game runs on the simulator's fixed step: every frame is `mainLoop(1/60 s)`, as many as real
// time owes (paced by the display), so that a session recorded here replays in the simulator.
//
// Input reaches the game at most one touch or back key a frame (moves in a row fold into the last
// one), as the simulator's script lines do; what waits is kept, never dropped. The keys and tools
// are listed in docs/player.md and in `keyHelp()`.
class Player {
public:
    Player(engine::Engine& engine, engine::WindowRenderer& window, HostAnswers& answers,
           PlayerSettings settings, std::ostream& out, std::ostream& notes);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // A script to play into the window (its touches and keys become SDL events); with a script
    // every display frame runs exactly one game frame.
    void setScript(std::vector<PlayerLine> script);

    // Starts the game (native initialisation, the recording file); false when the recording
    // cannot be written.
    bool start();
    // One display frame: the window's events, then `gameFrames` game frames (fewer while paused or
    // in the background), then a draw if no frame drew. False once the session is over.
    bool tick(int gameFrames);
    // Ends the session: the recording gets its closing wait. Returns the process exit code.
    int finish();
    // start, tick paced by real time until the game ends or the window is left, finish.
    int run();
    // The game frames owed after `realSeconds` more of real time at the time scale (whole frames;
    // the rest is kept for the next call). A script's display frames run one frame each instead.
    [[nodiscard]] int framesOwed(double realSeconds);

    // ---- what tests and the tools read
    [[nodiscard]] std::uint64_t framesRun() const { return framesRun_; }
    [[nodiscard]] bool paused() const { return paused_; }
    // Whether the pictures are the child's look of the pack (L switches).
    [[nodiscard]] bool childLook() const { return childLook_; }
    // Game seconds a real second: 1/8 to 8, in steps of two ([ and ]).
    [[nodiscard]] double timeScale() const;
    [[nodiscard]] const SessionRecord& record() const { return record_; }
    [[nodiscard]] const ToolsView& toolsView() const { return view_; }
    // The picker's rows: scene-table words.
    [[nodiscard]] const std::vector<std::string>& picks() const { return picks_; }
    // Maps a window point to the design point under it; none in the letterbox bars.
    [[nodiscard]] std::optional<engine::Point> toDesign(engine::Point window) const;

private:
    // Marks the mouse events a script pushes, so that they are told from the real mouse.
    static constexpr Uint32 kScriptMouse = 0x50414e54;

    enum class InputKind { Down, Move, Up, Cancel, Back };
    struct GameInput {
        InputKind kind;
        engine::Point at;
    };
    // Measures the drawing inside the director's frame, for the overlay.
    class TimedRenderer final : public engine::Renderer {
    public:
        explicit TimedRenderer(engine::Renderer& inner) : inner_(inner) {}
        void drawFrame(engine::Director& director) override;
        double lastSeconds = 0;

    private:
        engine::Renderer& inner_;
    };

    void gameFrame();
    void deliverInput();
    void queueInput(InputKind kind, engine::Point at);
    void drawOnly();
    void gatherView();

    void handleEvent(const SDL_Event& event);
    bool handleToolKey(SDL_Keycode key, Uint16 mod);
    void handleGameKey(SDL_Keycode key);
    void handleMouse(const SDL_Event& event);
    void answerHost();
    void answerExitDialog(Overlay::Choice choice);
    void openExitDialog(bool askedByGame);
    void enterBackground();
    void enterForeground();
    void loseContext();
    void call(const std::string& line);

    void togglePause();
    void toggleRecording();
    void toggleMute();
    void changeTimeScale(int steps);
    void answerFromKeyboard(SDL_Keycode key);
    void toggleCaptions();
    void switchLook();
    void heardSound(const std::string& file, bool music);
    void takeScreenshot();
    void pickScene(int row);
    bool jumpTo(const std::string& words);
    void runOwedJumps();
    void notice(const std::string& text);
    engine::Node* inspected() const;

    void runScriptStep();
    void queueScriptLine(const PlayerLine& line);
    void pushMouse(Uint32 type, engine::Point design);
    void pushKey(SDL_Keycode key);
    [[nodiscard]] engine::Point toWindow(engine::Point design) const;

    engine::Engine& engine_;
    engine::WindowRenderer& window_;
    HostAnswers& answers_;
    PlayerSettings settings_;
    std::ostream& out_;
    std::ostream& notes_;
    Overlay overlay_;
    TextPainter text_;
    ToolsPanel tools_;
    ToolsView view_;
    TimedRenderer timed_;
    SessionRecord record_;

    // Small fields last in each group, so the object wastes little space between them.
    std::uint64_t framesRun_ = 0;
    double titleCardLeft_ = -1;          // counting down while the title card shows
    std::deque<std::string> jumpsOwed_;  // scene-table words waiting for the game's first scene
    std::deque<GameInput> inputs_;
    int leavingFrames_ = 0;
    bool movieEndOwed_ = false;
    bool movieEnded_ = false;
    bool dialogAskedByGame_ = false;
    bool background_ = false;
    bool fingerDown_ = false;
    bool leaving_ = false;

    // The tools.
    std::vector<std::string> picks_;
    std::set<std::string> filesHandedOut_;  // screenshot and recording paths of this session
    SoundsSeen sounds_;
    double noticeLeft_ = 0;
    double updateSeconds_ = 0;
    double drawSeconds_ = 0;
    double framesPerSecond_ = 0;
    double realOwed_ = 0;  // real seconds not yet run as game frames
    std::uint64_t lastTickCounter_ = 0;
    std::optional<engine::Point> mouseDesign_;
    int stepsOwed_ = 0;
    int musicVolume_ = -1;
    int inspectUp_ = 0;      // Tab presses: how many parents above the node under the mouse
    int timeScaleStep_ = 0;  // the time scale is 2 to this power
    bool paused_ = false;
    bool muted_ = false;
    bool inspecting_ = false;
    bool captions_ = false;
    bool childLook_ = false;

    // The script, and what of it is still to do: steps run one frame apart, a wait runs frames.
    std::vector<PlayerLine> script_;
    std::size_t nextLine_ = 0;
    std::deque<std::function<void()>> steps_;
    long waitFrames_ = 0;
    bool scripted_ = false;
    bool scriptEndSaid_ = false;
    bool scriptFailed_ = false;
};

// The keys of the player, one "KEY  what it does" line each (the usage text and docs/player.md).
[[nodiscard]] const char* keyHelp();

// A time scale as the overlay says it: "1/8x", "1x", "4x".
[[nodiscard]] std::string timeScaleWords(double scale);

// The scene picker's rows: scene-table words, every scene of the game with arguments it takes.
[[nodiscard]] std::vector<std::string> scenePicks();

}  // namespace pantrio::player
