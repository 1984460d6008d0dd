#pragma once

#include <cstddef>

#include "engine/net/HttpTransport.h"

namespace engine {

// A network transport over the browser's fetch: GET only, http and https only (also where the
// redirects end), bodies beyond a limit fail rather than fill memory, and an answer not whole
// within the time fails. The browser follows at most 20 redirects, not libcurl's 5, and does not
// say how many it followed. The browser calls back on the page's one thread, between two
// frames; the answers go to the engine's HttpClient, which hands them to the game on its next frame.
//
//   EngineConfig config;
//   config.transport = std::make_unique<FetchTransport>();
class FetchTransport : public HttpTransport {
public:
    struct Options {
        std::size_t maxBodyBytes = kMaxAnswerBytes;
        // The whole answer's, as libcurl's total timeout (the browser has no connect timeout).
        unsigned long timeoutMilliseconds = kAnswerTimeoutSeconds * 1000;
    };

    FetchTransport();
    explicit FetchTransport(Options options);

    void start(HttpRequest request, Done done) override;

private:
    Options options_;
};

}  // namespace engine
