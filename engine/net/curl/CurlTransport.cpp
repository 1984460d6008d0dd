/*
 * Requests pass through a mutex-guarded queue to one worker thread, which performs each as a
 * blocking libcurl transfer and hands the result to the request's callback. run takes jobs out
 * under the lock but calls fetch with it released. Setting stopping_ turns new requests away,
 * aborts the running transfer through onProgress and makes run fail what is still queued.
 */
#include "engine/net/curl/CurlTransport.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

namespace {

// Lives on fetch's stack for one transfer and carries its state into both curl callbacks; stopping
// and mutex point at the transport's own members.
struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const bool* stopping = nullptr;  // read under no lock: a late read only delays the abort a little
    std::mutex* mutex = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so body never exceeds limit: with a limit of 10 and 8 bytes held,
    // a chunk of 2 is kept and one of 3 ends the transfer.
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // Runs on the worker inside curl_easy_perform and locks the transport's mutex, so calling
    // fetch with that mutex held would deadlock.
    const std::lock_guard lock(*transfer->mutex);
    return *transfer->stopping ? 1 : 0;  // non-zero aborts the transfer
}

void initialiseCurlOnce() {
    // Once per process and before any handle; libcurl wants this done before threads use it.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : options_(options) {
    initialiseCurlOnce();
    // Started in the body, once the queue, mutex and flag that run uses are constructed.
    worker_ = std::thread([this] { run(); });
}

CurlTransport::~CurlTransport() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CurlTransport::start(HttpRequest request, Done done) {
    {
        const std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.emplace_back(std::move(request), std::move(done));
            wake_.notify_one();
            return;
        }
    }
    // The lock is released by now, so done, called here on the caller's own thread, may call start
    // again without deadlock.
    HttpResponse failed;
    failed.url = std::move(request.url);
    failed.tag = std::move(request.tag);
    failed.error = "the transport is shutting down";
    done(std::move(failed));
}

void CurlTransport::run() {
    for (;;) {
        std::pair<HttpRequest, Done> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before stopping_, so the thread exits only after each queued job has been
            // taken out and its callback called.
            if (queue_.empty()) {
                return;  // stopping, nothing left
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            if (stopping_) {
                lock.unlock();
                HttpResponse failed;
                failed.url = job.first.url;
                failed.tag = job.first.tag;
                failed.error = "the transport is shutting down";
                job.second(std::move(failed));
                continue;
            }
        }
        job.second(fetch(job.first));
    }
}

HttpResponse CurlTransport::fetch(const HttpRequest& request) {
    HttpResponse response;
    response.url = request.url;
    response.tag = request.tag;

    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "cannot make a network handle";
        return response;
    }
    Transfer transfer;
    transfer.limit = options_.maxBodyBytes;
    transfer.stopping = &stopping_;
    transfer.mutex = &mutex_;
    char errorText[CURL_ERROR_SIZE] = {};

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, options_.totalTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Curl leaves progress calls off by default; without this onProgress would not run, and
    // shutdown would wait for the transfer to end or time out.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    // Read even after a failure: an answer cut off for its size can carry status 200 with ok
    // false.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);

    if (code != CURLE_OK) {
        // Curl reports the refused chunk only as a write error, so the flag supplies the real
        // reason.
        if (transfer.tooLarge) {
            response.error = "the answer is larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
        } else {
            response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        }
        response.ok = false;
        return response;
    }
    response.ok = status >= 200 && status < 300;
    if (!response.ok) {
        response.error = "HTTP status " + std::to_string(status);
    }
    // Error answers keep their body too: a 404 gives ok false, status 404 and whatever text the
    // server sent.
    response.body = std::move(transfer.body);
    return response;
}

}  // namespace engine
