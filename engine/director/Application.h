#pragma once

namespace engine {

// The one application object of the process: the platform delivers launch, background and
// foreground through it. Its constructor makes it the instance; its destructor clears that.
//
//   class GameApplication : public engine::Application { ... };
//   GameApplication app;
//   app.run();  // calls applicationDidFinishLaunching
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls `applicationDidFinishLaunching` and returns what it answered.
    bool run();

    // The application object, or null when none exists.
    static Application* instance();
};

}  // namespace engine
