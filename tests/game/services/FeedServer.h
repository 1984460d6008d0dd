/*
 * Runs an HTTP server on a thread of its own and answers GET requests from a table of paths that
 * the test fills in. Each request is counted and recorded, its answer is looked up by path, and a
 * path without one gets a 404. The helpers for contents and goods lists both end in the same
 * table, so a later answer for a path replaces the earlier one, even while the server runs. The
 * table and the record are shared between the test's thread and the server's, and one mutex guards
 * both.
 */
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pantrio::test {

// A goods-list service on a loopback port: the goods list and the icons it names, each answer
// chosen by the test, and a record of what was asked, in order.
class FeedServer {
public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

    FeedServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            const int now = ++inFlight_;
            int seen = maxInFlight_.load();
            // Raises the stored maximum without a lock. When another thread gets in first, the
            // exchange fails and puts the current value into `seen`: with now = 2 and a maximum
            // just set to 3, the loop ends, since 2 > 3 is false.
            while (now > seen && !maxInFlight_.compare_exchange_weak(seen, now)) {
            }
            Answer answer;
            {
                std::lock_guard lock(mutex_);
                asked_.push_back(req.path);
                const auto it = answers_.find(req.path);
                if (it != answers_.end()) {
                    // Copied so that it can run after the lock is released. A slow answer then
                    // does not hold up `asked()` or a change to the table.
                    answer = it->second;
                }
            }
            if (answer) {
                answer(req, res);
            } else {
                res.status = 404;
            }
            --inFlight_;
        });
        // The system picks a free port. It is bound before the thread starts, so the port is known
        // by the time `base()` can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The constructor returns only once the server is running, so a test can send requests
        // straight away.
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~FeedServer() {
        // The stop has to come first: the thread is inside the listening call, and joining it
        // before that call ends would wait for ever.
        server_.stop();
        thread_.join();
    }
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    [[nodiscard]] std::string url(const std::string& path) const { return base() + path; }

    void answer(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    void content(const std::string& path, std::string body, const char* type = "image/png") {
        // The body is moved into the handler, but `type` is kept as a bare pointer and must
        // outlive the server, as a string literal does.
        answer(path, [body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type);
        });
    }
    // The goods list of the service: the icons' addresses in order, under the key the game reads.
    void goods(const std::vector<std::string>& addresses) {
        std::string list;
        for (const std::string& a : addresses) {
            // A comma goes before each entry except the first, so an empty list gives `[]`. The
            // addresses are put in as they are and must not contain quotes or backslashes.
            list += (list.empty() ? "" : ",") + std::string(R"({"image_path":")") + a + "\"}";
        }
        content("/goods/goodsinfo", R"({"code":"0","obj":{"7:新品上线":[)" + list + "]}}",
                "application/json");
    }

    [[nodiscard]] std::vector<std::string> asked() {
        // Hands out a copy made under the lock, so the caller can read it while requests keep
        // coming in.
        std::lock_guard lock(mutex_);
        return asked_;
    }
    [[nodiscard]] int maxInFlight() const { return maxInFlight_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> asked_;
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
};

}  // namespace pantrio::test
