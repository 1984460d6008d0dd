// The page's program: boots the game with the page's options, runs frames on the browser's
// animation frames at the simulator's fixed step, and feeds the canvas's input (and a script, when
// the page was given one) to the game.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "apps/pantrio-sim/Script.h"
#include "apps/web/PageInput.h"
#include "apps/web/ScriptFeed.h"
#include "apps/web/StoreSync.h"
#include "apps/web/WebGame.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/render/Letterbox.h"
#include "engine/render/web/WebGlRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/NativeEntry.h"

// The page's side (apps/web/page/pantrio.html): its host stand-in and its log.
EM_JS(void, pantrio_page_host, (const char* method), {
    if (window.pantrioHost)
        window.pantrioHost(UTF8ToString(method));
});
EM_JS(void, pantrio_page_line, (const char* text), { console.log(UTF8ToString(text)); });
// The player left the game (the exit confirmed): the page says so instead of a still last frame.
EM_JS(void, pantrio_page_closed, (), {
    if (window.pantrioClosed)
        window.pantrioClosed();
});

namespace pantrio::web {
namespace {

constexpr double kFrameMilliseconds = 1000.0 / WebGame::kFramesPerSecond;
// After a stall (a hidden tab) the game does not race to catch up: a few frames at most per call.
constexpr int kMostFramesAtOnce = 4;
constexpr const char* kCanvas = "#canvas";

struct Page {
    std::unique_ptr<WebGame> game;
    std::unique_ptr<PageInput> input;
    std::unique_ptr<ScriptFeed> script;
    std::unique_ptr<engine::WebGlRenderer> renderer;
    std::unique_ptr<StoreSync> store;
    double last = 0;
    double owed = 0;
};

template <class Number>
bool readNumber(std::string_view text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The canvas's CSS pixels to design points, through the letterbox the page draws.
std::optional<engine::Point> toDesign(engine::Engine& engine, double x, double y) {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    const engine::Letterbox box(engine.director().designSize(),
                                {static_cast<float>(width), static_cast<float>(height)});
    return box.pixelToDesign({static_cast<float>(x), static_cast<float>(y)});
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& page = *static_cast<Page*>(data);
    if (!page.game || (type == EMSCRIPTEN_EVENT_MOUSEMOVE && (event->buttons & 1) == 0)) {
        return EM_FALSE;
    }
    const auto at = toDesign(page.game->engine(), event->targetX, event->targetY);
    if (!at) {
        return EM_FALSE;
    }
    using Phase = PageInput::Phase;
    const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? Phase::Began
                        : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? Phase::Moved
                                                             : Phase::Ended;
    page.input->touch(phase, 0, *at);
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& page = *static_cast<Page*>(data);
    if (!page.game) {
        return EM_FALSE;
    }
    using Phase = PageInput::Phase;
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::Began
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Moved
                        : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Phase::Ended
                                                             : Phase::Cancelled;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        if (const auto at = toDesign(page.game->engine(), touch.targetX, touch.targetY)) {
            // The browser's identifiers grow without end; the game knows fingers 0 to 31.
            page.input->touch(phase, static_cast<int>(touch.identifier % 32), *at);
        }
    }
    return EM_TRUE;
}

// A lost context comes back as on the device: the renderer makes its GPU objects again and the
// game's renderer initialisation runs again with the surface size.
EM_BOOL onContextLost(int, const void*, void*) {
    pantrio_page_line("pantrio-web: the WebGL context was lost");
    return EM_TRUE;  // the browser may give it back
}

EM_BOOL onContextRestored(int, const void*, void* data) {
    auto& page = *static_cast<Page*>(data);
    if (!page.game) {
        return EM_FALSE;
    }
    page.renderer->contextRestored();
    pantrio::nativeInit(page.game->options().surfaceWidth, page.game->options().surfaceHeight);
    pantrio_page_line("pantrio-web: the WebGL context is back");
    std::cout.flush();  // the initialisation's lines before the next frame's
    if (page.script) {
        page.script->contextBack();
    }
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    auto& page = *static_cast<Page*>(data);
    if (!page.game || std::string_view(event->key) != "Escape") {
        return EM_FALSE;
    }
    page.input->backKey();
    return EM_TRUE;
}

// A scripted run ends as the simulator's does: the game shuts down (its last trace lines and its
// store written), so that the page's trace of a script is the simulator's to the last line.
void endRun(Page& page, const char* line) {
    emscripten_cancel_main_loop();
    page.renderer.reset();
    page.input.reset();
    page.game.reset();  // writes the store
    std::cout.flush();
    // The line comes once the saved game is in IndexedDB: a reload after it finds it.
    StoreSync::writeBack(line);
}

// False when the page has stopped running frames.
bool oneFrame(Page& page) {
    const ScriptFeed::Next next =
        page.script ? page.script->beforeFrame(*page.game, *page.input) : ScriptFeed::Next::Frame;
    if (next == ScriptFeed::Next::Over) {
        endRun(page, "pantrio-web: script done");
        return false;
    }
    if (next == ScriptFeed::Next::Hold) {
        return true;  // the game waits for its context, as a device's rendering thread does
    }
    page.game->frame();
    page.store->afterFrame();
    // Each frame's lines go to the console as the frame ends, not when a buffer fills.
    std::cout.flush();
    return true;
}

void loop(void* data) {
    auto& page = *static_cast<Page*>(data);
    const double now = emscripten_get_now();
    page.owed += (now - page.last) / kFrameMilliseconds;
    page.last = now;
    int frames = 0;
    while (page.owed >= 1 && frames < kMostFramesAtOnce && !page.game->ended()) {
        if (!oneFrame(page)) {
            return;
        }
        page.owed -= 1;
        ++frames;
    }
    if (page.owed > kMostFramesAtOnce) {
        page.owed = 0;
    }
    if (page.game->ended()) {
        endRun(page, "pantrio-web: the game closed");
        pantrio_page_closed();
    }
}

}  // namespace
}  // namespace pantrio::web

int main(int argc, char** argv) {
    using namespace pantrio::web;
    WebOptions options;
    std::string scriptFile;
    // The page passes its address's parameters as "--name value" pairs (apps/web/page/pantrio.html).
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        bool ok = true;
        if (name == "--seed") {
            ok = readNumber(value, options.seed);
        } else if (name == "--clock") {
            ok = readNumber(value, options.clock);
        } else if (name == "--trace") {
            options.trace = value == "1";
        } else if (name == "--sound") {
            options.sound = value != "0";
        } else if (name == "--network") {
            options.network = value == "on";
        } else if (name == "--goods-url") {
            options.goodsUrl = value;
        } else if (name == "--net-timeout") {
            ok = readNumber(value, options.netTimeoutSeconds) && options.netTimeoutSeconds > 0;
        } else if (name == "--script-file") {
            scriptFile = value;
        }
        if (!ok) {
            std::cerr << "pantrio-web: " << name << " takes a whole number, not '" << value << "'\n";
            return 2;
        }
    }
    std::unique_ptr<pantrio::web::ScriptFeed> script;
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const pantrio::sim::ParsedScript parsed = pantrio::sim::parseScript(text.str());
        if (!in || parsed.error) {
            std::cerr << "pantrio-web: the script "
                      << (parsed.error ? pantrio::sim::describe(*parsed.error) : "cannot be read") << '\n';
            return 2;
        }
        script = std::make_unique<pantrio::web::ScriptFeed>(parsed.commands);
    }

    auto* page = new Page;  // lives as long as the page
    page->game = std::make_unique<WebGame>(
        options, [](const std::string& method, const auto&) { pantrio_page_host(method.c_str()); });
    page->input = std::make_unique<PageInput>(page->game->engine());
    page->store = std::make_unique<StoreSync>(page->game->engine().store().filePath());
    page->renderer = std::make_unique<engine::WebGlRenderer>(kCanvas, &page->game->engine().textures());
    if (page->renderer->ready()) {
        page->game->engine().director().setRenderer(page->renderer.get());
    } else {
        std::cerr << "pantrio-web: this browser gave no WebGL 2 context; the game runs without pictures\n";
    }
    page->script = std::move(script);
    page->last = emscripten_get_now();

    emscripten_set_mousedown_callback(kCanvas, page, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, page, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(kCanvas, page, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, page, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, page, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, page, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, page, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, page, EM_TRUE, onKey);
    emscripten_set_webglcontextlost_callback(kCanvas, page, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, page, EM_TRUE, onContextRestored);
    emscripten_set_main_loop_arg(loop, page, 0, false);
    return 0;
}

// The browser's back button, from the page: the back key, as Escape is.
extern "C" EMSCRIPTEN_KEEPALIVE void pantrio_back_key() {
    if (engine::Engine* current = engine::Engine::current()) {
        pantrio::web::PageInput(*current).backKey();
    }
}

// The exit dialog's answers, from the page.
extern "C" EMSCRIPTEN_KEEPALIVE void pantrio_close_app() {
    pantrio::nativeCloseApp();
}
extern "C" EMSCRIPTEN_KEEPALIVE void pantrio_cancel_close() {
    pantrio::nativeCancleCloseApp();
}
