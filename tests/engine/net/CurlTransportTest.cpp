/*
 * Runs the curl transport against a real HTTP server on the loopback address, both behind an
 * HttpClient and on its own. The server thread lives as long as its LocalServer object, and each
 * path it serves provokes one kind of answer. Answers come back through callbacks, which the tests
 * turn into futures or collect by polling the client. The last test destroys the transport during
 * a transfer and checks that both callbacks have been called by then.
 */
#include "engine/net/curl/CurlTransport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/trace/Trace.h"

namespace {

using engine::CurlTransport;
using engine::HttpResponse;
using namespace std::chrono_literals;

// A real HTTP server on a free local port, for the duration of a test.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/goods/goodsinfo", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes the query parameter, so the caller can tell that the query string arrived:
            // platform=2 gives {"code":"0","platform":"2"}.
            res.set_content(R"({"code":"0","platform":")" + req.get_param_value("platform") + "\"}",
                            "application/json");
        });
        server_.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the data ends in two zero bytes; without it the string
            // would stop at the first one and hold 8 bytes instead of 10.
            res.set_content(std::string("\x89PNG\r\n\x1a\n\0\0", 10), "image/png");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server_.Get("/moved",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/icon.png"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        // Trickles bytes until the client hangs up (or 20 s pass).
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(20ms);
                // Each call sends one byte after 20 ms, so 1000 bytes make up the 20 s. A failed
                // write returns false and ends the response early.
                return offset < 1000 && sink.write("x", 1);
            });
        });
        // Binding happens here, not in the thread, so the port is known before a test can call
        // url().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LocalServer() {
        // The order matters: listen_after_bind returns only after the stop, so joining first would
        // wait forever.
        server_.stop();
        thread_.join();
    }

    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Sends one request straight to the transport and waits for its answer.
HttpResponse fetch(CurlTransport& transport, const std::string& url) {
    std::promise<HttpResponse> answer;
    std::future<HttpResponse> result = answer.get_future();
    // The promise carries the answer over from the thread that calls back. A second call would
    // make set_value throw, so the transport has to answer once.
    transport.start({url, "t"}, [&](HttpResponse r) { answer.set_value(std::move(r)); });
    // The time limit turns a lost answer into a test failure instead of a hang.
    if (result.wait_for(20s) != std::future_status::ready) {
        ADD_FAILURE() << "no answer for " << url;
        return {};
    }
    return result.get();
}

TEST(CurlTransport, FetchesThroughTheClientAndDeliversOnTheCallingThread) {
    LocalServer server;
    engine::Trace trace;
    engine::HttpClient http(trace, std::make_unique<CurlTransport>());
    std::string body;
    std::thread::id handlerThread;
    http.get(server.url("/goods/goodsinfo?platform=2"), "List",
             [&](const HttpResponse& r) {
                 EXPECT_TRUE(r.ok) << r.error;
                 EXPECT_EQ(r.status, 200);
                 EXPECT_EQ(r.tag, "List");
                 body = r.body;
                 handlerThread = std::this_thread::get_id();
             })
        .detach();
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The handler runs inside deliver, so the loop has to keep calling it until nothing is in
    // flight. The deadline keeps a lost answer from looping forever.
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.deliver();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(body, R"({"code":"0","platform":"2"})");
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

TEST(CurlTransport, AnswersAndFailures) {
    LocalServer server;
    CurlTransport::Options options;
    // The limit lies between the small bodies, which must pass, and the 5000 bytes of /big, which
    // must not.
    options.maxBodyBytes = 1000;
    CurlTransport transport(options);
    // Status 0 stands for no HTTP answer at all. A 404 is not ok but keeps its body, whereas a
    // body over the limit is dropped although its status 200 is still reported.
    const struct {
        const char* what;
        std::string url;
        bool ok;
        int status;
        std::string body;
    } cases[] = {
        {"binary body", server.url("/icon.png"), true, 200, std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"redirect followed", server.url("/moved"), true, 200, std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"not found", server.url("/missing"), false, 404, "no"},
        {"larger than allowed", server.url("/big"), false, 200, ""},
        {"nobody listening", "http://127.0.0.1:1/", false, 0, ""},
        {"not http", "file:///etc/hostname", false, 0, ""},
        {"not an address", "::::", false, 0, ""},
    };
    // One transport serves all cases in turn, so a failed transfer must not spoil the next one.
    for (const auto& c : cases) {
        const HttpResponse r = fetch(transport, c.url);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.body, c.body) << c.what;
        // The error text is empty exactly when the answer is ok.
        EXPECT_EQ(r.error.empty(), c.ok) << c.what << ": " << r.error;
    }
}

TEST(CurlTransport, ShuttingDownAbortsTheTransferAndFailsWhatIsQueued) {
    LocalServer server;
    // The promises are declared outside the block because the transport's destructor still calls
    // the callbacks that refer to them.
    std::promise<HttpResponse> slow;
    std::promise<HttpResponse> queued;
    const auto started = std::chrono::steady_clock::now();
    {
        CurlTransport transport;
        transport.start({server.url("/slow"), "slow"}, [&](HttpResponse r) { slow.set_value(std::move(r)); });
        transport.start({server.url("/icon.png"), "q"},
                        [&](HttpResponse r) { queued.set_value(std::move(r)); });
        std::this_thread::sleep_for(100ms);  // let the slow transfer begin
    }
    // Left alone, /slow would take about 20 s, so finishing within 5 s shows that the transfer was
    // aborted rather than awaited.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    auto a = slow.get_future();
    auto b = queued.get_future();
    // Waiting for zero seconds demands that the answers were given before the destructor returned.
    // These are assertions because get() would otherwise block.
    ASSERT_EQ(a.wait_for(0s), std::future_status::ready);
    ASSERT_EQ(b.wait_for(0s), std::future_status::ready);
    EXPECT_FALSE(a.get().ok);
    const HttpResponse q = b.get();
    EXPECT_FALSE(q.ok);
    EXPECT_EQ(q.tag, "q");
}

}  // namespace
