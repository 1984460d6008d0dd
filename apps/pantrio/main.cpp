// The desktop player: picks the window, SDL sound and the desktop host, and hands over to Player.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "apps/pantrio-sim/InputFiles.h"
#include "apps/pantrio-sim/SceneLine.h"
#include "apps/pantrio/Boot.h"
#include "apps/pantrio/HostAnswers.h"
#include "apps/pantrio/Options.h"
#include "apps/pantrio/Player.h"
#include "apps/pantrio/PlayerScript.h"
#include "apps/pantrio/QuietAlsa.h"
#include "apps/pantrio/StopSignals.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/engine/Engine.h"
#include "engine/jni/DesktopHost.h"
#include "engine/net/curl/CurlTransport.h"
#include "engine/render/window/WindowRenderer.h"
#include "game/host/HostMethods.h"

namespace {

// The codes sort failures by cause: 1 covers files, the engine setup and the asset pack, 2 covers
// bad options, scene words and script lines.
constexpr int kFileError = 1;
constexpr int kUsageError = 2;
// No window could be opened (no display); scripts/play then shows the game another way.
constexpr int kNoWindow = 3;

}  // namespace

int main(int argc, char** argv) {
    using namespace pantrio::player;
    const OptionsResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // A version request wins over a help request, and both win over a parse error, since each
    // returns 0 before parsed.error is looked at.
    if (parsed.version) {
        std::cout << versionLine();
        return 0;
    }
    if (parsed.help) {
        std::cout << usage();
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "pantrio: " << parsed.error << "\n" << usageHint();
        return kUsageError;
    }
    const Options& options = parsed.options;
    catchStopSignals();
    // The scene words are checked before the trace is opened, so a mistyped scene ends the run
    // without emptying an existing trace file. An empty scene means none was asked for and skips
    // the check.
    if (std::string error; !options.scene.empty() && !pantrio::sim::checkSceneWords(options.scene, error)) {
        std::cerr << "pantrio: --scene: " << error << "\n" << usageHint();
        return kUsageError;
    }

    PlayerScript script;
    if (!options.scriptFile.empty()) {
        std::string text;
        if (std::string problem; !pantrio::sim::readScriptFile(options.scriptFile, text, problem)) {
            std::cerr << "pantrio: " << problem << '\n';
            return kFileError;
        }
        script = parsePlayerScript(text);
        // Scene words are checked only in a script the parser accepted, and only on Simulator
        // lines. The first bad one is stored as a ScriptError with its line number, so both kinds
        // of mistake go through the same report below.
        if (!script.error) {
            for (const PlayerLine& line : script.lines) {
                std::string problem;
                if (line.command.kind == pantrio::sim::Command::Kind::Scene &&
                    line.kind == PlayerLine::Kind::Simulator &&
                    !pantrio::sim::checkSceneWords(line.command.text, problem)) {
                    script.error = pantrio::sim::ScriptError{line.line, problem};
                    break;
                }
            }
        }
        if (script.error) {
            std::cerr << "pantrio: " << options.scriptFile << ": " << pantrio::sim::describe(*script.error)
                      << '\n';
            return kUsageError;
        }
    }
    // Declared outside the engine's block because its address goes into the engine's setup: the
    // stream has to outlive whatever writes to it there.
    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::cerr << "pantrio: cannot write the trace '" << options.traceFile << "'\n";
            return kFileError;
        }
        // Every event reaches the file as it happens: a crash must not take the trace with it.
        trace << std::unitbuf;
    }
    // Opening in append mode proves the file can be written, and creates it when absent, without
    // erasing what it already holds. The temporary stream closes at once; only the path is passed
    // on, in the player's settings.
    if (!options.recordFile.empty() && !std::ofstream(options.recordFile, std::ios::app)) {
        std::cerr << "pantrio: cannot write the recording '" << options.recordFile << "'\n";
        return kFileError;
    }

    engine::EngineConfig config;
    std::string error;
    if (!makeEngineConfig(options, trace.is_open() ? &trace : nullptr, config, error)) {
        std::cerr << "pantrio: " << error << '\n';
        return kFileError;
    }
    // Without its pictures the game would play on in the window with nothing to show.
    const std::string pack = options.assetsDir.empty() ? config.assetsDir : options.assetsDir;
    if (std::string problem = pantrio::sim::assetPackProblem(pack); !problem.empty()) {
        std::cerr << "pantrio: " << problem << '\n';
        return kFileError;
    }
    // The host's callback keeps a reference to this object, and the host moves into the engine
    // with the config. It must therefore be declared before the engine's block, so that it is
    // destroyed after the engine.
    HostAnswers answers(std::cout);
    auto host = std::make_unique<engine::DesktopHost>(pantrio::kHostMethods, options.network);
    host->setOnCall([&answers](const std::string& method, const std::vector<engine::HostArg>& args) {
        answers.onCall(method, args);
    });
    config.host = std::move(host);
    quietAlsa();
    config.audio = std::make_unique<engine::SdlAudioBackend>();
    // As in the simulator: off line every request fails at once; on line they go to the network.
    if (options.network) {
        config.transport = std::make_unique<engine::CurlTransport>();
    }

    // Only player.run() replaces this value, so a window that did not open leaves the block with
    // code 3.
    int code = kNoWindow;
    {
        engine::Engine engine(std::move(config));
        engine::WindowOptions look;
        look.width = options.width;
        look.height = options.height;
        look.software = options.software;
        engine::WindowRenderer window(&engine.textures(), look);
        if (window.isOpen()) {
            PlayerSettings settings;
            settings.titleCardSeconds = options.titleCard;
            settings.recordFile = options.recordFile;
            settings.startScene = options.scene;
            // The header reads engine.config() because the local config was moved from above, and
            // it takes the size the window really has, which can differ from the size asked for.
            settings.replayHeader = replayHeader(options, engine.config(), window.outputSize());
            settings.verbose = options.verbose;
            settings.captions = options.captions;
            settings.levelsInfoFile = options.levelsInfoFile;
            settings.pauseOnFocusLoss = options.pauseOnFocusLoss;
            // The built packs and the choice between them apply only when no assets folder was
            // given; with one, these settings keep their defaults.
            if (options.assetsDir.empty()) {
                settings.labelledPack = builtPack(false);
                settings.childPack = builtPack(true);
                settings.childLook = options.childLook;
            }
            Player player(engine, window, answers, settings, std::cout, std::cerr);
            if (!options.scriptFile.empty()) {
                player.setScript(std::move(script.lines));
            }
            code = player.run();
        }
    }  // the window goes before the engine whose textures it drew
    // SDL is shut down only after the block has destroyed the window and the engine, which owns
    // the SDL audio backend.
    SDL_Quit();
    // A failed write leaves the stream in a failed state, so one check here, after the engine is
    // gone, covers the whole run. It only replaces success: 0 becomes 1, while 3 stays 3.
    if (trace.is_open() && !trace) {
        std::cerr << "pantrio: writing the trace '" << options.traceFile << "' failed\n";
        code = code == 0 ? kFileError : code;
    }
    return code;
}
