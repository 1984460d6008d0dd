#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpTransport.h"

namespace engine {

class Trace;

// GET requests whose answers come back on the rendering thread: the transport may finish a request
// on any thread, and the answer waits in a queue until `deliver()` (called by the director once per
// frame) hands it to its handler. Handlers of an owner that is going away are dropped with
// `cancelFor(owner)`.
//
//   http.get(url, "List", [this](const HttpResponse& r) { onList(r); }, this);
//   ...
//   http.cancelFor(this);  // in the owner's destructor
class HttpClient {
public:
    using Handler = std::function<void(const HttpResponse&)>;

    // A null transport fails every request.
    HttpClient(Trace& trace, std::unique_ptr<HttpTransport> transport);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void get(const std::string& url, const std::string& tag, Handler handler, const void* owner = nullptr);
    void cancelFor(const void* owner);
    // Hands the finished answers to their handlers, in the order they finished.
    void deliver();
    // Requests started and not yet delivered.
    [[nodiscard]] std::size_t inFlight() const;

private:
    struct Pending;
    struct Queue;

    Trace& trace_;
    std::unique_ptr<HttpTransport> transport_;
    std::shared_ptr<Queue> queue_;
    std::unique_ptr<Pending> pending_;
};

}  // namespace engine
