#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ExactFit.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/director/Renderer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/trace/Trace.h"

namespace engine {

namespace {

Json rounded(float v) {
    return Json(std::round(static_cast<double>(v) * 1000.0) / 1000.0);
}

}  // namespace

Director::Director(Trace& trace, Scheduler& scheduler, TouchDispatcher& touches, AutoreleasePool& pool)
    : trace_(trace), scheduler_(scheduler), touches_(touches), pool_(pool) {}

Director::~Director() {
    shutdown();
}

void Director::runWithScene(Scene* scene) {
    request(scene, std::nullopt, "run");
}

void Director::replaceScene(Scene* scene) {
    request(scene, std::nullopt, "replace");
}

void Director::replaceScene(Scene* scene, FadeTransition fade) {
    request(scene, fade, "replace");
}

Scene* Director::runningScene() const {
    return running_.get();
}

void Director::request(Scene* scene, std::optional<FadeTransition> fade, const char* op) {
    if (scene == nullptr || ended_ || endRequested_) {
        return;
    }
    Json::Object fields;
    fields.emplace_back("op", op);
    fields.emplace_back("layer",
                        scene->children().empty() ? Json() : Json(typeName(*scene->children().front())));
    fields.emplace_back("transition", fade ? "fade" : "none");
    if (fade) {
        fields.emplace_back("color",
                            Json::array({int(fade->color.r), int(fade->color.g), int(fade->color.b)}));
        fields.emplace_back("duration", rounded(fade->duration));
    }
    trace_.emit("scene", fields);
    // The newest request wins; an earlier one that never took effect is simply released.
    pending_ = Pending{Ptr<Scene>(scene), fade};
}

namespace {

// A step of the float nearest 1/n second (1/60 f is 0.016666668) stands for exactly 1/n: the
// simulator and the host run at a fixed rate, and their time is the frame count over the rate.
double exactStep(float dt) {
    if (dt <= 0) {
        return dt;
    }
    const double perSecond = std::round(1.0 / static_cast<double>(dt));
    if (perSecond >= 1 && perSecond <= 1000 && static_cast<float>(1.0 / perSecond) == dt) {
        return 1.0 / perSecond;
    }
    return dt;
}

}  // namespace

void Director::advanceUptime(float dt) {
    // Counted, not summed: a long run of equal steps would otherwise drift by the float's error
    // and by the rounding of every addition.
    if (dt != stepDt_ || stepCount_ == 0) {
        stepDt_ = dt;
        stepExact_ = exactStep(dt);
        stepBase_ = uptime_;
        stepCount_ = 0;
    }
    ++stepCount_;
    uptime_ = stepBase_ + static_cast<double>(stepCount_) * stepExact_;
}

TransitionState Director::transitionState() const {
    if (!fade_) {
        return {};
    }
    const double half = fade_->transition.duration / 2.0;
    double alpha = 1;
    if (half > 0) {
        alpha = fade_->elapsed < half ? fade_->elapsed / half : 1 - (fade_->elapsed - half) / half;
    }
    return {true, static_cast<float>(std::clamp(alpha, 0.0, 1.0)), fade_->transition.color};
}

void Director::mainLoop(float dt) {
    advanceUptime(dt);
    if (ended_ || !animating_) {
        pool_.drain();  // objects made by host calls between frames still go
        return;
    }
    ++frames_;
    if (endRequested_) {
        finishEnd();
        pool_.drain();
        return;
    }

    // Everything that starts from here on (a scene entering, a touch) counts time from the next frame.
    scheduler_.beginFrame();
    if (frameStart_) {
        frameStart_();
    }

    if (fade_) {
        advanceFade(dt);
    } else if (pending_) {
        applyPending();
        if (fade_) {
            advanceFade(dt);  // a fade counts from the frame it was asked in
        }
    }

    touches_.dispatchQueued();

    if (!paused_) {
        if (stepActions_) {
            stepActions_(dt);
        }
        scheduler_.update(dt);
    }

    if (deliverHttp_) {
        deliverHttp_();
    }
    if (renderer_ != nullptr) {
        renderer_->drawFrame(*this);
    }
    pool_.drain();
}

void Director::applyPending() {
    Pending next = std::move(*pending_);
    pending_.reset();
    if (!next.fade) {
        swapTo(std::move(next.scene));
        return;
    }
    fade_ = Fade{*next.fade, 0, false};
    fadeTarget_ = std::move(next.scene);
    touches_.setEnabled(false);
}

void Director::advanceFade(float dt) {
    if (paused_) {
        return;
    }
    fade_->elapsed += dt;
    const double duration = std::max(0.0f, fade_->transition.duration);
    if (!fade_->swapped && fade_->elapsed + kTimeEpsilon >= duration / 2) {
        fade_->swapped = true;
        swapTo(std::move(fadeTarget_));
    }
    // The swap may have ended the run (a scene that ends the director on enter).
    if (fade_ && fade_->elapsed + kTimeEpsilon >= duration) {
        fade_.reset();
        touches_.setEnabled(true);
    }
}

void Director::swapTo(Ptr<Scene> next) {
    if (Ptr<Scene> old = std::move(running_)) {
        old->onExit();
        old->cleanup();
        // Dropping our reference destroys the old scene here, before the new one enters, unless
        // something else still holds it.
    }
    running_ = std::move(next);
    if (running_) {
        running_->onEnter();
    }
}

void Director::finishEnd() {
    ended_ = true;
    shutdown();
}

void Director::shutdown() {
    pending_.reset();
    fadeTarget_.reset();
    if (fade_) {
        fade_.reset();
        touches_.setEnabled(true);
    }
    if (Ptr<Scene> old = std::move(running_)) {
        old->onExit();
        old->cleanup();
    }
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    hasView_ = true;
}

void Director::setDesignResolution(Size design, ResolutionPolicy) {
    designSize_ = design;
}

Size Director::designSize() const {
    return designSize_.value_or(frameSize_);
}

void Director::setScreenMetrics(ScreenMetrics metrics) {
    // A zero or negative density would turn every distance into infinity or nonsense.
    if (metrics.dotsPerInch > 0 && metrics.scale > 0) {
        touches_.setScreenMetrics(metrics);
    }
}

ScreenMetrics Director::screenMetrics() const {
    return touches_.screenMetrics();
}

Point Director::pixelToDesign(Point pixel) const {
    return ExactFit(designSize(), frameSize_).pixelToDesign(pixel);
}

}  // namespace engine
