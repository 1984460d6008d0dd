// The desktop player: picks the window, SDL sound and the desktop host, and hands over to Player.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "apps/pantrio/Boot.h"
#include "apps/pantrio/HostAnswers.h"
#include "apps/pantrio/Options.h"
#include "apps/pantrio/Player.h"
#include "apps/pantrio/PlayerScript.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/engine/Engine.h"
#include "engine/jni/DesktopHost.h"
#include "engine/net/curl/CurlTransport.h"
#include "engine/render/window/WindowRenderer.h"

int main(int argc, char** argv) {
    using namespace pantrio::player;
    const OptionsResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << usage();
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "pantrio: " << parsed.error << "\n" << usage();
        return 2;
    }
    const Options& options = parsed.options;

    PlayerScript script;
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile);
        if (!in) {
            std::cerr << "pantrio: cannot read the script '" << options.scriptFile << "'\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        script = parsePlayerScript(text.str());
        if (script.error) {
            std::cerr << "pantrio: " << options.scriptFile << ": " << pantrio::sim::describe(*script.error)
                      << '\n';
            return 2;
        }
    }
    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile);
        if (!trace) {
            std::cerr << "pantrio: cannot write the trace '" << options.traceFile << "'\n";
            return 1;
        }
    }

    engine::EngineConfig config;
    std::string error;
    if (!makeEngineConfig(options, trace.is_open() ? &trace : nullptr, config, error)) {
        std::cerr << "pantrio: " << error << '\n';
        return 1;
    }
    HostAnswers answers(std::cout);
    auto host = std::make_unique<engine::DesktopHost>(options.network);
    host->setOnCall([&answers](const std::string& method, const std::vector<engine::HostArg>& args) {
        answers.onCall(method, args);
    });
    config.host = std::move(host);
    config.audio = std::make_unique<engine::SdlAudioBackend>();
    // As in the simulator: off line every request fails at once; on line they go to the network.
    if (options.network) {
        config.transport = std::make_unique<engine::CurlTransport>();
    }

    // 3: no window could be opened (no display); scripts/play then shows the game another way.
    int code = 3;
    {
        engine::Engine engine(std::move(config));
        engine::WindowOptions look;
        look.width = options.width;
        look.height = options.height;
        look.software = options.software;
        engine::WindowRenderer window(&engine.textures(), look);
        if (window.isOpen()) {
            Player player(engine, window, answers, options.titleCard, std::cout);
            if (!options.scriptFile.empty()) {
                player.setScript(std::move(script.lines));
            }
            code = player.run();
        }
    }  // the window goes before the engine whose textures it drew
    SDL_Quit();
    return code;
}
