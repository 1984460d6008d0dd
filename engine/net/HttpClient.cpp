#include "engine/net/HttpClient.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/trace/Trace.h"

namespace engine {

void NullHttpTransport::start(HttpRequest request, Done done) {
    HttpResponse response;
    response.url = std::move(request.url);
    response.tag = std::move(request.tag);
    response.error = "no network transport";
    done(std::move(response));
}

// Finished answers, filled by whatever thread the transport finishes on. Shared with the `done`
// callbacks so that a late answer after the client is gone lands in a queue nobody reads.
struct HttpClient::Queue {
    std::mutex mutex;
    std::deque<std::pair<std::uint64_t, HttpResponse>> finished;
};

// Requests started and not yet delivered; only the rendering thread touches this. Shared with the
// handles, which drop their handlers here.
struct HttpPending {
    struct Entry {
        std::uint64_t id;
        std::string url;
        std::string tag;
        HttpClient::Handler handler;
    };
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;

    Entry* find(std::uint64_t id) {
        const auto it =
            std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        return it != entries.end() ? &*it : nullptr;
    }
};

HttpRequestHandle::HttpRequestHandle(HttpRequestHandle&& other) noexcept
    : pending_(std::move(other.pending_)), id_(std::exchange(other.id_, 0)) {}

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        pending_ = std::move(other.pending_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void HttpRequestHandle::cancel() {
    if (const std::shared_ptr<HttpPending> pending = pending_.lock()) {
        if (HttpPending::Entry* entry = pending->find(id_)) {
            entry->handler = nullptr;
        }
    }
    detach();
}

void HttpRequestHandle::detach() {
    pending_.reset();
    id_ = 0;
}

bool HttpRequestHandle::waiting() const {
    const std::shared_ptr<HttpPending> pending = pending_.lock();
    const HttpPending::Entry* entry = pending ? pending->find(id_) : nullptr;
    return entry != nullptr && entry->handler != nullptr;
}

HttpClient::HttpClient(Trace& trace, std::unique_ptr<HttpTransport> transport)
    : trace_(trace),
      transport_(transport ? std::move(transport) : std::make_unique<NullHttpTransport>()),
      queue_(std::make_shared<Queue>()),
      pending_(std::make_shared<HttpPending>()) {}

HttpClient::~HttpClient() {
    // The transport goes first so that its threads are finished before the rest.
    transport_.reset();
}

HttpRequestHandle HttpClient::get(const std::string& url, const std::string& tag, Handler handler) {
    const std::uint64_t id = pending_->nextId++;
    pending_->entries.push_back({id, url, tag, std::move(handler)});
    trace_.emit("http", {{"op", "request"}, {"url", url}, {"tag", tag}});
    std::weak_ptr<Queue> queue = queue_;
    transport_->start(HttpRequest{url, tag}, [queue, id](HttpResponse response) {
        if (const std::shared_ptr<Queue> q = queue.lock()) {
            const std::lock_guard lock(q->mutex);
            q->finished.emplace_back(id, std::move(response));
        }
    });
    return HttpRequestHandle(pending_, id);
}

void HttpClient::deliver() {
    if (pending_->entries.empty()) {
        // Nothing in flight, so nothing to hand out: the steady frame takes no lock and makes no
        // queue. (A transport's second answer to a request left the list would be dropped anyway.)
        return;
    }
    std::deque<std::pair<std::uint64_t, HttpResponse>> ready;
    {
        const std::lock_guard lock(queue_->mutex);
        ready.swap(queue_->finished);
    }
    // Handlers may start new requests or cancel others; those take effect from here on, and new
    // answers wait for the next deliver.
    for (auto& finished : ready) {
        const std::uint64_t id = finished.first;
        HttpResponse& response = finished.second;
        auto& entries = pending_->entries;
        const auto it =
            std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
        if (it == entries.end()) {
            continue;  // the transport answered twice; the first answer counted
        }
        // The request's own address and tag, whatever the transport wrote: handlers name files after
        // the tag.
        response.url = std::move(it->url);
        response.tag = std::move(it->tag);
        Handler handler = std::move(it->handler);
        entries.erase(it);
        trace_.emit("http", {{"op", "response"},
                             {"url", response.url},
                             {"tag", response.tag},
                             {"ok", response.ok},
                             {"status", response.status},
                             {"bytes", static_cast<long long>(response.body.size())}});
        if (handler) {
            handler(response);
        }
    }
}

std::size_t HttpClient::inFlight() const {
    return pending_->entries.size();
}

}  // namespace engine
