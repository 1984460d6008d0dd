#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchHandler.h"

namespace engine {

// Targeted, one-by-one touch dispatch and the back key.
//
// Input arrives through the queue (the app or the simulator calls `queue...` at any time) and is
// delivered by `dispatchQueued()` once per frame, in the order it came.
//
// A began goes to the handlers in priority order (lower value first; equal priority: the one added
// first) until one that claims it swallows; every handler that claimed it then receives its moves and
// its end or cancel, in the same order. Moves and ends of a touch nobody claimed go nowhere.
//
// Adding or removing handlers during dispatch is safe: a removed handler gets nothing more, even
// later in the same event; an added one takes part from the next event. A handler that is a Ref is
// kept alive while its callback runs, so it may remove itself from the scene inside its callback.
//
// Disabled (during a scene fade) the dispatcher drops queued input and cancels the touches that
// handlers had claimed.
//
//   touches.addTargetedHandler(layer, TouchDispatcher::kFirstPriority, false);
//   touches.queueBegan(0, {100, 200});
//   touches.dispatchQueued();
class TouchDispatcher {
public:
    static constexpr int kFirstPriority = -2147483647;
    static constexpr int kMenuPriority = -128;

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a handler that is already there changes nothing.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    [[nodiscard]] bool hasHandler(const TouchHandler* handler) const;
    [[nodiscard]] std::size_t handlerCount() const;
    // The handlers in dispatch order, for the scene checks (a handler of a gone layer is a fault).
    [[nodiscard]] std::vector<const TouchHandler*> handlers() const;

    void queueBegan(int id, Point design);
    void queueMoved(int id, Point design);
    void queueEnded(int id, Point design);
    void queueCancelled(int id, Point design);
    void queueBackKey();

    // The back key goes to every layer added here, in the order they were added.
    void addBackKeyHandler(BackKeyHandler* handler);
    void removeBackKeyHandler(BackKeyHandler* handler);
    [[nodiscard]] bool hasBackKeyHandler(const BackKeyHandler* handler) const;
    [[nodiscard]] const std::vector<BackKeyHandler*>& backKeyHandlers() const { return backKeyLayers_; }

    void dispatchQueued();

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }

    // Touches down at the moment (began and not yet ended).
    [[nodiscard]] std::size_t activeTouchCount() const { return active_.size(); }

    // The screen the fingers move on, for handlers that measure a distance in inches (set through
    // the director).
    void setScreenMetrics(ScreenMetrics metrics) { screen_ = metrics; }
    [[nodiscard]] ScreenMetrics screenMetrics() const { return screen_; }

private:
    enum class Phase : std::uint8_t { began, moved, ended, cancelled, backKey };
    struct Event {
        Phase phase;
        int id;
        Point location;
    };
    struct Entry;
    struct ActiveTouch {
        Ptr<Touch> touch;
        std::vector<std::shared_ptr<Entry>> claimedBy;
    };

    void deliver(const Event& event);
    void began(const Event& event);
    void followUp(const Event& event);
    // Calls every live claimer of the touch with the phase's callback.
    void notifyClaimers(const ActiveTouch& active, Phase phase);
    void backKey();
    void cancelAll();
    std::shared_ptr<ActiveTouch> takeActive(int id);
    [[nodiscard]] std::shared_ptr<ActiveTouch> findActive(int id) const;

    std::vector<std::shared_ptr<Entry>> entries_;  // sorted: priority, then order added
    std::vector<std::shared_ptr<ActiveTouch>> active_;
    std::vector<Event> queue_;
    std::vector<Event> delivering_;  // the frame's events while they are delivered; kept for its room
    std::vector<BackKeyHandler*> backKeyLayers_;
    std::uint64_t nextOrder_ = 0;
    bool enabled_ = true;
    ScreenMetrics screen_;
};

}  // namespace engine
