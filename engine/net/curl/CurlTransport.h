#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/net/HttpTransport.h"

namespace engine {

// A network transport over libcurl: one worker thread fetches the requests one after the other and
// reports each answer from that thread. Only http and https are allowed (also after redirects),
// certificates are checked, and bodies beyond a limit fail rather than fill memory.
//
//   EngineConfig config;
//   config.transport = std::make_unique<CurlTransport>();
//
// Destroying the transport aborts the transfer in progress and fails the requests still queued.
class CurlTransport : public HttpTransport {
public:
    struct Options {
        long connectTimeoutSeconds = 10;
        long totalTimeoutSeconds = kAnswerTimeoutSeconds;
        std::size_t maxBodyBytes = kMaxAnswerBytes;
        long maxRedirects = 5;
    };

    CurlTransport();
    explicit CurlTransport(Options options);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(HttpRequest request, Done done) override;

private:
    void run();
    HttpResponse fetch(const HttpRequest& request);

    Options options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<HttpRequest, Done>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
