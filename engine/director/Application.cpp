#include "engine/director/Application.h"

namespace engine {

namespace {
// The one application object of the process (the platform's lifecycle goes through it).
Application* theApplication = nullptr;
}  // namespace

Application::Application() {
    theApplication = this;
}

Application::~Application() {
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

bool Application::run() {
    return applicationDidFinishLaunching();
}

Application* Application::instance() {
    return theApplication;
}

}  // namespace engine
