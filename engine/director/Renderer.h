#pragma once

namespace engine {

class Director;

// Draws frames of the running scene. The app that starts the engine picks a backend (none, an
// off-screen surface, a window) and hands it to `Director::setRenderer`; the director calls
// `drawFrame` once per frame, after touches, actions, timers and HTTP deliveries and before the
// autorelease pool drains. A renderer reads the scene through the director (running scene, design
// size, transition state) and never changes it.
//
//   engine::SoftwareRenderer renderer(engine.textures(), {1280, 768});
//   engine.director().setRenderer(&renderer);
//   engine.director().mainLoop(1.0f / 60);  // draws into the renderer's surface
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    virtual void drawFrame(Director& director) = 0;
};

// The headless backend: counts frames and draws nothing. Setting no renderer at all is the same.
class NullRenderer final : public Renderer {
public:
    void drawFrame(Director&) override { ++frames_; }
    [[nodiscard]] unsigned long frames() const { return frames_; }

private:
    unsigned long frames_ = 0;
};

}  // namespace engine
