#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "engine/director/Application.h"

namespace engine {
class Scene;
}

namespace pantrio {

// The one application object of a game run: the launch, the app's lifecycle, the opening-video
// holder and the little state that counters keep between visits (never stored on the device).
//
//   auto app = std::make_unique<GameApplication>();
//   app->run();  // launch: the main menu is built and kept, the host is asked for the video
//   GameApplication::sharedApplication()->getVegetable();
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // The live application object, or null.
    [[nodiscard]] static GameApplication* sharedApplication();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The opening-video holder: the first scene waits here until the host reports the end of the
    // video. Returns false (and does nothing) when no scene is waiting.
    bool runKeptScene();
    [[nodiscard]] bool hasKeptScene() const { return static_cast<bool>(keptScene_); }

    void setfristVscenejudage(bool first) { fristVscene_ = first; }
    [[nodiscard]] bool getfristVscenejudage() const { return fristVscene_; }
    void setfristFscenejudage(bool first) { fristFscene_ = first; }
    [[nodiscard]] bool getfristFscenejudage() const { return fristFscene_; }

    // The setters empty the held list and append the given texts in order; the held list object
    // itself is never replaced. A null list empties it.
    void setVegetable(const engine::RefArray* list) { refill(*vegetable_, list); }
    [[nodiscard]] engine::RefArray* getVegetable() const { return vegetable_.get(); }
    void setFruits(const engine::RefArray* list) { refill(*fruits_, list); }
    [[nodiscard]] engine::RefArray* getFruits() const { return fruits_.get(); }
    void setFood(const engine::RefArray* list) { refill(*food_, list); }
    [[nodiscard]] engine::RefArray* getFood() const { return food_.get(); }

    void setShortToyOneTag(int tag) { shortToyOneTag_ = tag; }
    [[nodiscard]] int getShortToyOneTag() const { return shortToyOneTag_; }
    void setShortToyTwoTag(int tag) { shortToyTwoTag_ = tag; }
    [[nodiscard]] int getShortToyTwoTag() const { return shortToyTwoTag_; }

    // The host's analytics callback lands here; it is deliberately ignored.
    void umengEvent(const std::string& text);

private:
    static void refill(engine::RefArray& held, const engine::RefArray* list);

    engine::Ptr<engine::RefArray> food_;
    bool fristVscene_ = true;
    bool fristFscene_ = true;
    engine::Ptr<engine::RefArray> vegetable_;
    engine::Ptr<engine::RefArray> fruits_;
    int shortToyOneTag_ = -1;
    int shortToyTwoTag_ = -1;
    engine::Ptr<engine::Scene> keptScene_;
};

}  // namespace pantrio
