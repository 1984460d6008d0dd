#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/ScreenMetrics.h"

namespace engine {

class AutoreleasePool;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class Trace;

struct FadeTransition {
    float duration = 0.5f;
    Color3B color = colors::black;
};

enum class ResolutionPolicy { ExactFit };

// What a renderer needs to draw a fade: while `active`, a full-screen rectangle of `color` at
// `alpha` (0..1) over the scene.
struct TransitionState {
    bool active = false;
    float alpha = 0;
    Color3B color;
};

// Runs the frame loop and decides which scene is shown.
//
// One frame, `mainLoop(dt)`:
//   1. uptime += dt (a run of equal steps counts frames: n steps of 1/60 f are exactly n/60 s). With the
//   frame loop stopped (`stopAnimation`) only the autorelease pool drains.
//   2. A pending scene change takes effect; a running fade advances.
//   3. Queued touches and back keys are delivered (dropped while a fade runs).
//   4. Unless paused: actions step, then per-frame updates and timers.
//   5. HTTP responses are delivered.
//   6. The renderer draws (if one is set).
//   7. The autorelease pool drains.
//
// Scene changes. `runWithScene` and `replaceScene` write the trace event `scene` at once and take
// effect at step 2 of the next frame. The swap: the old scene's `onExit` (parent first), its
// `cleanup` (its actions and timers stop), the old scene released (destroyed unless kept
// elsewhere), then the new scene's `onEnter`. With a fade of duration D through colour C, counted
// from the frame of the call: the old scene keeps showing with the colour rising over D/2, the swap
// happens D/2 after the call, the colour falls over the rest, and touches come back D after the
// call. A fade does not advance while the director is paused. A scene change asked for while a fade
// runs waits until the fade has finished (the newest request wins).
//
//   director.runWithScene(MainLayer::scene());
//   director.replaceScene(NextLayer::scene(), FadeTransition{0.5f, Color3B{252, 204, 80}});
class Director {
public:
    Director(Trace& trace, Scheduler& scheduler, TouchDispatcher& touches, AutoreleasePool& pool);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // What steps the actions in step 4 and delivers HTTP responses in step 5 (set by the engine).
    void setActionStepper(std::function<void(float)> step) { stepActions_ = std::move(step); }
    // Called at the start of every frame that runs, before scene changes and input.
    void setFrameStart(std::function<void()> start) { frameStart_ = std::move(start); }
    void setHttpDelivery(std::function<void()> deliver) { deliverHttp_ = std::move(deliver); }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceScene(Scene* scene, FadeTransition fade);
    [[nodiscard]] Scene* runningScene() const;
    // A scene runs or has been asked for: false only before the game's first scene.
    [[nodiscard]] bool hasScene() const { return running_ || pending_.has_value() || fadeTarget_; }
    // True from a fade's start to its end.
    [[nodiscard]] bool isTransitioning() const { return fade_.has_value(); }
    [[nodiscard]] TransitionState transitionState() const;

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    [[nodiscard]] bool isAnimating() const { return animating_; }
    // Ends the run: the running scene leaves the stage and is released on the next frame, and the
    // frame loop does nothing after that.
    void end() { endRequested_ = true; }
    [[nodiscard]] bool hasEnded() const { return ended_; }
    // The running and pending scenes leave the stage and are released now (the engine's shutdown).
    void shutdown();

    void mainLoop(float dt);
    [[nodiscard]] double uptime() const { return uptime_; }
    [[nodiscard]] std::uint64_t frameCount() const { return frames_; }

    // ---- the view
    [[nodiscard]] bool hasView() const { return hasView_; }
    void setFrameSize(Size pixels);
    [[nodiscard]] Size frameSize() const { return frameSize_; }
    void setDesignResolution(Size design, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    // The design size (the frame size until a design resolution is set).
    [[nodiscard]] Size designSize() const;
    [[nodiscard]] Size winSize() const { return designSize(); }
    // A pixel of the frame (origin top left, y down) as a design point (origin bottom left, y up).
    [[nodiscard]] Point pixelToDesign(Point pixel) const;
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    [[nodiscard]] double frameInterval() const { return frameInterval_; }
    // The screen the finger distances are measured on (kept by the touch dispatcher, whose
    // handlers measure them); ignored unless both numbers are above 0.
    void setScreenMetrics(ScreenMetrics metrics);
    [[nodiscard]] ScreenMetrics screenMetrics() const;
    void setStatsDisplay(bool on) { stats_ = on; }
    [[nodiscard]] bool isStatsDisplay() const { return stats_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] Renderer* renderer() const { return renderer_; }

private:
    struct Fade {
        FadeTransition transition;
        double elapsed = 0;
        bool swapped = false;
    };
    struct Pending {
        Ptr<Scene> scene;
        std::optional<FadeTransition> fade;
    };

    void request(Scene* scene, std::optional<FadeTransition> fade, const char* op);
    void applyPending();
    void advanceFade(float dt);
    void swapTo(Ptr<Scene> next);
    void finishEnd();

    Trace& trace_;
    Scheduler& scheduler_;
    TouchDispatcher& touches_;
    AutoreleasePool& pool_;
    std::function<void(float)> stepActions_;
    std::function<void()> frameStart_;
    std::function<void()> deliverHttp_;
    Renderer* renderer_ = nullptr;

    Ptr<Scene> running_;
    std::optional<Pending> pending_;
    // The scene that the running fade swaps in at its middle.
    Ptr<Scene> fadeTarget_;
    std::optional<Fade> fade_;

    void advanceUptime(float dt);

    double uptime_ = 0;
    // The run of equal steps that the uptime is counted from.
    double stepBase_ = 0;
    float stepDt_ = 0;
    double stepExact_ = 0;  // the exact length of a step of `stepDt_`, worked out once a run
    std::uint64_t stepCount_ = 0;
    std::uint64_t frames_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;

    bool hasView_ = false;
    Size frameSize_;
    std::optional<Size> designSize_;
    double frameInterval_ = 1.0 / 60;
    bool stats_ = false;
};

}  // namespace engine
