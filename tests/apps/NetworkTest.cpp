// --network decides both what the host answers to the network check and whether requests reach the
// real network; wait-net waits for real answers.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/jni/HostBridge.h"
#include "engine/net/HttpClient.h"
#include "game/host/HostMethods.h"
#include "tests/support/Sim.h"

namespace pantrio::test {
namespace {

// A local server whose one page answers after a short pause, so that an answer takes real time.
class SlowServer {
public:
    SlowServer() {
        server_.Get("/goods/goodsinfo", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            res.set_content(R"({"goods":[]})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowServer() {
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/goods/goodsinfo?platform=2";
    }
    [[nodiscard]] int hits() const { return hits_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> hits_{0};
};

TEST(NetworkTest, OnLineRequestsReachTheNetworkAndOffLineOnesFailAtOnce) {
    SlowServer server;
    for (const bool online : {false, true}) {
        sim::Options options = Sim::defaultOptions();
        options.network = online;
        Sim sim(options);
        ASSERT_TRUE(sim.booted());
        const auto check =
            sim.engine().host().callStaticBool(pantrio::kGameActivityClass, "isNetWorkOk", "()Z");
        EXPECT_EQ(check, std::optional<bool>(online));

        const int hitsBefore = server.hits();
        std::optional<engine::HttpResponse> answer;
        sim.engine()
            .http()
            .get(server.url(), "List", [&](const engine::HttpResponse& r) { answer = r; })
            .detach();
        const auto framesBefore = sim.engine().director().frameCount();
        ASSERT_TRUE(sim.run("wait-net 5"));
        ASSERT_TRUE(answer.has_value()) << "online " << online;
        EXPECT_EQ(answer->ok, online);
        EXPECT_EQ(answer->status, online ? 200 : 0);
        EXPECT_EQ(server.hits() - hitsBefore, online ? 1 : 0);
        // A real answer takes real time, and wait-net keeps the frames coming meanwhile.
        const auto frames = sim.engine().director().frameCount() - framesBefore;
        EXPECT_GE(frames, online ? 5u : 1u) << "online " << online;
        EXPECT_EQ(sim.engine().http().inFlight(), 0u);
    }
}

}  // namespace
}  // namespace pantrio::test
