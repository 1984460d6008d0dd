#pragma once

#include <string>

#include "engine/director/Application.h"
#include "game/app/toolkit/OpeningVideo.h"
#include "game/app/toolkit/VisitState.h"

namespace pantrio {

// The one application object of a game run: the launch and the app's lifecycle. The opening-video
// holder and the state that counters keep between visits are ground-floor pieces it derives from, so
// that the floors below reach them without this header; their accessors are the application's too.
//
//   auto app = std::make_unique<GameApplication>();
//   app->run();  // launch: the main menu is built and kept, the host is asked for the video
//   GameApplication::sharedApplication()->getVegetable();
class GameApplication : public engine::Application, public VisitState, public OpeningVideo {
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

    // The host's analytics callback lands here; it is deliberately ignored.
    void umengEvent(const std::string& text);
};

}  // namespace pantrio
