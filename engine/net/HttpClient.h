#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

class Trace;
struct HttpPending;

// The handler of one request, for as long as the handle lives: dropping the handle (or `cancel()`)
// drops the handler, so an owner that keeps the handles of its requests as members never gets an
// answer after it is gone. The request itself stays in flight (a transport cannot be stopped
// midway); its answer goes to nobody. A handle outliving its client does nothing.
class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    ~HttpRequestHandle() { cancel(); }
    HttpRequestHandle(HttpRequestHandle&& other) noexcept;
    HttpRequestHandle& operator=(HttpRequestHandle&& other) noexcept;
    HttpRequestHandle(const HttpRequestHandle&) = delete;
    HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;

    void cancel();
    // Lets the handler run whenever the answer comes, whatever becomes of the handle.
    void detach();
    // Whether the handle still holds a handler that waits for its answer.
    [[nodiscard]] bool waiting() const;

private:
    friend class HttpClient;
    HttpRequestHandle(std::weak_ptr<HttpPending> pending, std::uint64_t id)
        : pending_(std::move(pending)), id_(id) {}

    std::weak_ptr<HttpPending> pending_;
    std::uint64_t id_ = 0;
};

// GET requests whose answers come back on the rendering thread: the transport may finish a request
// on any thread, and the answer waits in a queue until `deliver()` (called by the director once per
// frame) hands it to its handler. The handler lives as long as the handle `get` returns.
//
//   class Board {
//       engine::HttpRequestHandle list_;  // goes with the board, and the handler with it
//   };
//   list_ = http.get(url, "List", [this](const HttpResponse& r) { onList(r); });
class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;

    // A null transport fails every request.
    HttpClient(Trace& trace, std::unique_ptr<HttpTransport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    [[nodiscard]] HttpRequestHandle get(const std::string& url, const std::string& tag, Handler handler);
    // Hands the finished answers to their handlers, in the order they finished.
    void deliver();
    // Requests started and not yet delivered.
    [[nodiscard]] std::size_t inFlight() const;

private:
    struct Queue;

    Trace& trace_;
    std::unique_ptr<HttpTransport> transport_;
    std::shared_ptr<Queue> queue_;
    std::shared_ptr<HttpPending> pending_;
};

}  // namespace engine
