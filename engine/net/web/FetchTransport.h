#pragma once

#include <cstddef>

#include "engine/net/HttpTransport.h"

namespace engine {

// A network transport over the browser's fetch: GET only, http and https only, and bodies beyond a
// limit fail rather than fill memory. The browser calls back on the page's one thread, between two
// frames; the answers go to the engine's HttpClient, which hands them to the game on its next frame.
//
//   EngineConfig config;
//   config.transport = std::make_unique<FetchTransport>();
class FetchTransport : public HttpTransport {
public:
    struct Options {
        std::size_t maxBodyBytes = std::size_t{16} << 20;  // 16 MiB, as the libcurl transport
        unsigned long timeoutMilliseconds = 60000;
    };

    FetchTransport();
    explicit FetchTransport(Options options);

    void start(HttpRequest request, Done done) override;

private:
    Options options_;
};

}  // namespace engine
