#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/trace/Trace.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpRequestHandle;
using engine::HttpResponse;
using engine::HttpTransport;

// Keeps the requests; the test finishes them when and where it likes.
class HeldTransport : public HttpTransport {
public:
    struct Held {
        HttpRequest request;
        Done done;
    };
    // The list belongs to the test, not to the transport. That lets a test call a held callback
    // after the client and its transport are gone.
    explicit HeldTransport(std::vector<Held>& held) : held_(held) {}
    void start(HttpRequest request, Done done) override {
        held_.push_back({std::move(request), std::move(done)});
    }

    static HttpResponse answer(const Held& h, int status, std::string body) {
        // Integer division picks out the 2xx range: 200 / 100 is 2 and therefore ok, while 404 /
        // 100 is 4 and failed.
        return {h.request.url, h.request.tag, status / 100 == 2, status, std::move(body), ""};
    }

private:
    std::vector<Held>& held_;
};

// Finishes every request on a thread of its own, as a real network transport does.
class ThreadTransport : public HttpTransport {
public:
    // A std::thread destroyed while joinable ends the program, so each one is joined here. It also
    // means that no callback is still running once the transport is gone.
    ~ThreadTransport() override {
        for (auto& t : threads_) {
            t.join();
        }
    }
    void start(HttpRequest request, Done done) override {
        // The request and the callback are moved into the lambda, because the thread goes on after
        // start has returned and its parameters are gone.
        threads_.emplace_back([request = std::move(request), done = std::move(done)] {
            done({request.url, request.tag, true, 200, request.url + " body", ""});
        });
    }

private:
    std::vector<std::thread> threads_;
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() { trace.setRecording(true); }
    engine::Trace trace;
    std::vector<std::string> got;

    HttpClient::Handler record() {
        return [this](const HttpResponse& r) {
            // A line reads "c ok 200 three". With an empty body the trailing space remains, as in
            // "a failed 404 ", and the expected texts include it.
            got.push_back(r.tag + (r.ok ? " ok " : " failed ") + std::to_string(r.status) + " " + r.body);
        };
    }
};

TEST_F(HttpClientTest, WithoutATransportARequestFailsOnTheNextDelivery) {
    HttpClient http(trace, nullptr);
    std::string error;
    http.get("http://example.invalid/goods/goodsinfo?platform=2", "List",
             [&](const HttpResponse& r) {
                 got.push_back(r.tag + (r.ok ? " ok" : " failed") + " " + std::to_string(r.status));
                 error = r.error;
             })
        .detach();
    EXPECT_TRUE(got.empty());  // never from inside get: handlers run only in deliver
    // A request counts as in flight until its answer is delivered, even if the failure is already
    // certain.
    EXPECT_EQ(http.inFlight(), 1u);
    http.deliver();
    EXPECT_EQ(got, (std::vector<std::string>{"List failed 0"}));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(http.inFlight(), 0u);
    // A request that never reached a network is still traced as a pair, with status 0 and 0 bytes
    // in the response line.
    EXPECT_EQ(
        trace.lines(),
        (std::vector<std::string>{
            R"({"t":0,"ev":"http","op":"request","url":"http://example.invalid/goods/goodsinfo?platform=2","tag":"List"})",
            R"({"t":0,"ev":"http","op":"response","url":"http://example.invalid/goods/goodsinfo?platform=2","tag":"List","ok":false,"status":0,"bytes":0})",
        }));
}

TEST_F(HttpClientTest, AnswersComeInTheOrderTheyFinished) {
    // Declared before the client, so that it is destroyed after the transport that refers to it.
    std::vector<HeldTransport::Held> held;
    HttpClient http(trace, std::make_unique<HeldTransport>(held));
    http.get("u1", "a", record()).detach();
    http.get("u2", "b", record()).detach();
    http.get("u3", "c", record()).detach();
    // The third request finishes first and the second not at all. The handlers run in the order c,
    // a, and one request stays in flight.
    held[2].done(HeldTransport::answer(held[2], 200, "three"));
    held[0].done(HeldTransport::answer(held[0], 404, ""));
    http.deliver();
    EXPECT_EQ(got, (std::vector<std::string>{"c ok 200 three", "a failed 404 "}));
    EXPECT_EQ(http.inFlight(), 1u);
    EXPECT_NE(trace.lines().back().find(R"("tag":"a","ok":false,"status":404,"bytes":0)"), std::string::npos);
}

// An owner keeps the handles of its requests: the handlers of a dropped or cancelled handle get
// nothing, a handle moved on keeps its handler, and the others are answered as usual.
TEST_F(HttpClientTest, AHandlerLivesAsLongAsItsHandle) {
    std::vector<HeldTransport::Held> held;
    HttpClient http(trace, std::make_unique<HeldTransport>(held));
    HttpRequestHandle list = http.get("list", "List", record());
    HttpRequestHandle cancelled = http.get("icon", "d41d8cd98f00b204e9800998ecf8427e", record());
    { HttpRequestHandle dropped = http.get("icon", "0cc175b9c0f1b6a831c399e269772661", record()); }
    HttpRequestHandle moved = http.get("icon", "92eb5ffee6ae2fec3ad71c777531578f", record());
    HttpRequestHandle keeper = std::move(moved);
    HttpRequestHandle replaced = http.get("icon", "replaced", record());
    // Assigning an empty handle releases the request held before, just as destroying the handle
    // would.
    replaced = HttpRequestHandle();
    cancelled.cancel();

    EXPECT_TRUE(list.waiting());
    EXPECT_FALSE(cancelled.waiting());
    EXPECT_FALSE(moved.waiting());
    EXPECT_TRUE(keeper.waiting());
    // The five are list, cancelled, dropped, the one moved to keeper, and replaced. Giving up a
    // handle silences the handler but does not take the request back.
    EXPECT_EQ(http.inFlight(), 5u);  // the network work still runs
    for (auto& h : held) {
        h.done(HeldTransport::answer(h, 200, "x"));
    }
    http.deliver();
    // All five requests are answered, but only list and keeper still have a handler.
    EXPECT_EQ(got, (std::vector<std::string>{"List ok 200 x", "92eb5ffee6ae2fec3ad71c777531578f ok 200 x"}));
    EXPECT_EQ(http.inFlight(), 0u);
    EXPECT_FALSE(list.waiting()) << "answered";
}

// A handle may outlive its client (a layer released after the engine is gone).
TEST_F(HttpClientTest, AHandleOutlivingItsClientDoesNothing) {
    // Declared outside the block so that it outlives the client; waiting and cancel must then work
    // without touching it.
    HttpRequestHandle handle;
    {
        std::vector<HeldTransport::Held> held;
        HttpClient http(trace, std::make_unique<HeldTransport>(held));
        handle = http.get("list", "List", record());
    }
    EXPECT_FALSE(handle.waiting());
    handle.cancel();
    EXPECT_TRUE(got.empty());
}

// A handler that starts the next download (the icon chain does this): the new request's answer
// waits for the next delivery even when the transport finishes it at once.
TEST_F(HttpClientTest, AHandlerMayStartTheNextRequest) {
    HttpClient http(trace, nullptr);
    int chain = 0;
    // A std::function rather than auto, because the lambda passes itself on by name. It is
    // captured by reference, so it has to live until the last delivery.
    std::function<void(const HttpResponse&)> next = [&](const HttpResponse&) {
        if (++chain < 3) {
            http.get("next", std::to_string(chain), next).detach();
        }
    };
    http.get("first", "0", next).detach();
    // Each delivery must run exactly one link of the chain: the counter is 1, 2 and 3 after the
    // three frames, and the third handler starts nothing more. If deliver also took answers queued
    // while it runs, the first frame would already reach 3.
    for (int frame = 1; frame <= 3; ++frame) {
        http.deliver();
        EXPECT_EQ(chain, frame);
    }
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpClientTest, AnswersFromOtherThreadsAreAllDelivered) {
    HttpClient http(trace, std::make_unique<ThreadTransport>());
    constexpr int kRequests = 64;
    for (int i = 0; i < kRequests; ++i) {
        http.get("u" + std::to_string(i), std::to_string(i), record()).detach();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The handlers append to the list without a lock. That works because they run inside deliver
    // on this thread, while the transport's threads only hand in answers.
    while (http.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got.size(), static_cast<std::size_t>(kRequests));
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpClientTest, AnAnswerAfterTheClientIsGoneIsHarmless) {
    std::vector<HeldTransport::Held> held;
    {
        HttpClient http(trace, std::make_unique<HeldTransport>(held));
        http.get("u", "late", record()).detach();
    }
    // The callback was kept in the test's list and is called after the client's destruction, so it
    // must not rely on the client still being there.
    held[0].done(HeldTransport::answer(held[0], 200, "late"));
    EXPECT_TRUE(got.empty());
}

// The icon chain names its file after the tag, so the tag must be the request's own.
TEST_F(HttpClientTest, TheAnswerCarriesTheRequestsAddressAndTag) {
    std::vector<HeldTransport::Held> held;
    HttpClient http(trace, std::make_unique<HeldTransport>(held));
    http.get("http://a/icon.png", "0cc175b9c0f1b6a831c399e269772661", record()).detach();
    // The transport leaves address and tag empty, so the values expected below can only come from
    // the request the client remembers.
    held[0].done({"", "", true, 200, "png", ""});
    http.deliver();
    EXPECT_EQ(got, (std::vector<std::string>{"0cc175b9c0f1b6a831c399e269772661 ok 200 png"}));
    EXPECT_NE(trace.lines().back().find(R"("url":"http://a/icon.png")"), std::string::npos);
}

TEST_F(HttpClientTest, ASecondAnswerToOneRequestIsIgnored) {
    std::vector<HeldTransport::Held> held;
    HttpClient http(trace, std::make_unique<HeldTransport>(held));
    http.get("u", "t", record()).detach();
    held[0].done(HeldTransport::answer(held[0], 200, "first"));
    // The second answer arrives before the first is delivered. Delivering twice then shows that it
    // is neither in the same batch nor kept for the next one.
    held[0].done(HeldTransport::answer(held[0], 200, "second"));
    http.deliver();
    http.deliver();
    EXPECT_EQ(got, (std::vector<std::string>{"t ok 200 first"}));
}

}  // namespace
