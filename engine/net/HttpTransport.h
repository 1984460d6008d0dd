#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// What every transport allows by default, so the game meets the same limits in the browser as on a
// device: a larger answer fails, and so does one not whole within the time.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{16} << 20;  // 16 MiB
inline constexpr long kAnswerTimeoutSeconds = 60;

struct HttpRequest {
    std::string url;
    std::string tag;
};

struct HttpResponse {
    std::string url;
    std::string tag;
    bool ok = false;  // a 2xx answer arrived
    int status = 0;   // the HTTP status, 0 when no answer arrived
    std::string body;
    std::string error;  // why it failed, for the log
};

// Does the network work of a request. `done` must be called exactly once per request; it may be
// called from any thread, also from inside `start`.
class HttpTransport {
public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~HttpTransport() = default;
    virtual void start(HttpRequest request, Done done) = 0;
};

// The transport of a machine without network: every request fails at once.
class NullHttpTransport : public HttpTransport {
public:
    void start(HttpRequest request, Done done) override;
};

}  // namespace engine
