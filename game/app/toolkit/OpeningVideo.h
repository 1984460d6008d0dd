#pragma once

#include "engine/core/Ptr.h"

namespace engine {
class Scene;
}

namespace pantrio {

// The opening-video holder: the first scene waits here, built but not run, until the host reports
// the end of the video. The application object derives from it; the user-centre bridge asks it
// whether the game has started, without knowing the application.
//
//   keepScene(TQMainLayer::scene(false));  // at launch
//   OpeningVideo::shared()->runKeptScene();  // on nativePlayMovieEnd
class OpeningVideo {
public:
    virtual ~OpeningVideo();
    OpeningVideo(const OpeningVideo&) = delete;
    OpeningVideo& operator=(const OpeningVideo&) = delete;

    // The running game's holder (the application object's), or null before the game is made.
    [[nodiscard]] static OpeningVideo* shared();

    // Runs the waiting scene as the first scene and empties the holder. Returns false (and does
    // nothing) when no scene is waiting.
    bool runKeptScene();
    [[nodiscard]] bool hasKeptScene() const { return static_cast<bool>(keptScene_); }

protected:
    OpeningVideo();
    void keepScene(engine::Scene* scene);
    void dropKeptScene();

private:
    engine::Ptr<engine::Scene> keptScene_;
};

}  // namespace pantrio
