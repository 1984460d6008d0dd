#include "engine/net/web/FetchTransport.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>

namespace engine {
namespace {

// How a request ended, as the page's side reports it (the numbers are the script's below).
enum class Ending { Answered = 0, TooLarge = 1, TimedOut = 2, NotFetched = 3, RedirectedAway = 4 };

// What one request carries through the browser's promises; owned by the page's side from the start
// of the fetch until it reports the end, exactly once.
struct Pending {
    HttpResponse response;
    HttpTransport::Done done;
    std::size_t limit = 0;
    unsigned long timeoutMilliseconds = 0;
};

bool hasWebScheme(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

}  // namespace
}  // namespace engine

// The browser's fetch with an AbortController: the time limit covers the whole answer (as libcurl's
// total timeout does), the body is counted as it streams in and the download stops as soon as it
// passes the limit, and the address the redirects end on must be http or https like the first. The
// browser follows redirects itself and does not say how many it followed (it stops at 20).
// clang-format off
EM_JS(void, pantrio_fetch_start, (void* pending, const char* address, double limit, double timeout), {
    const url = UTF8ToString(address);
    const controller = new AbortController();
    let finished = false;
    let status = 0;
    // Reports once, whatever comes after (the abort of a refused answer rejects what was waiting).
    const end = function(how, chunks, total) {
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        controller.abort();
        const at = Module._pantrio_fetch_body(pending, total);
        let offset = 0;
        for (const chunk of chunks) {
            HEAPU8.set(chunk, at + offset);
            offset += chunk.length;
        }
        Module._pantrio_fetch_end(pending, how, status);
    };
    const timer = setTimeout(function() { end(2, [], 0); }, timeout);
    fetch(url, {signal : controller.signal, credentials : "omit", cache : "no-store"})
        .then(function(response) {
            status = response.status;
            if (!/^https?:/i.test(response.url || url)) return end(4, [], 0);
            if (Number(response.headers.get("Content-Length")) > limit) return end(1, [], 0);
            const reader = response.body.getReader();
            const chunks = [];
            let total = 0;
            const more = function() {
                return reader.read().then(function(part) {
                    if (part.done) return end(0, chunks, total);
                    total += part.value.length;
                    if (total > limit) return end(1, [], 0);
                    chunks.push(part.value);
                    return more();
                });
            };
            return more();
        })
        .catch(function() { end(3, [], 0); });
});
// clang-format on

// Where the page's side copies a body of `size` bytes; called once, right before the end.
extern "C" EMSCRIPTEN_KEEPALIVE char* pantrio_fetch_body(void* data, double size) {
    auto* pending = static_cast<engine::Pending*>(data);
    pending->response.body.resize(static_cast<std::size_t>(size));
    return pending->response.body.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void pantrio_fetch_end(void* data, int ending, int status) {
    using engine::Ending;
    std::unique_ptr<engine::Pending> pending(static_cast<engine::Pending*>(data));
    engine::HttpResponse& response = pending->response;
    response.status = status;
    switch (static_cast<Ending>(ending)) {
        case Ending::Answered:
            response.ok = status >= 200 && status < 300;
            if (!response.ok) {
                response.error = "HTTP status " + std::to_string(status);
            }
            break;
        case Ending::TooLarge:
            response.error = "the answer is larger than " + std::to_string(pending->limit) + " bytes";
            break;
        case Ending::TimedOut:
            response.error = "no whole answer within " + std::to_string(pending->timeoutMilliseconds) + " ms";
            break;
        case Ending::RedirectedAway:
            response.error = "redirected to an address that is not http or https";
            break;
        default:
            response.error = "the browser could not fetch it";
            break;
    }
    pending->done(std::move(response));
}

namespace engine {

FetchTransport::FetchTransport() : FetchTransport(Options{}) {}

FetchTransport::FetchTransport(Options options) : options_(options) {}

void FetchTransport::start(HttpRequest request, Done done) {
    auto pending = std::make_unique<Pending>();
    pending->response.url = request.url;
    pending->response.tag = std::move(request.tag);
    pending->done = std::move(done);
    pending->limit = options_.maxBodyBytes;
    pending->timeoutMilliseconds = options_.timeoutMilliseconds;
    if (!hasWebScheme(request.url)) {
        pending->response.error = "only http and https addresses are fetched";
        pending->done(std::move(pending->response));
        return;
    }
    const double limit = static_cast<double>(pending->limit);
    const double timeout = static_cast<double>(pending->timeoutMilliseconds);
    pantrio_fetch_start(pending.release(), request.url.c_str(), limit, timeout);
}

}  // namespace engine
