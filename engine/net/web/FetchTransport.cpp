#include "engine/net/web/FetchTransport.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace engine {
namespace {

// What one request carries through the browser's callbacks; owned by the fetch until it ends.
struct Pending {
    HttpResponse response;
    HttpTransport::Done done;
    std::size_t limit = 0;
    bool tooLarge = false;
    bool closing = false;  // the fetch is being closed from its own progress callback
};

bool hasWebScheme(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

void finish(emscripten_fetch_t* fetch, bool arrived) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
    HttpResponse& response = pending->response;
    response.status = fetch->status;
    if (pending->tooLarge || fetch->numBytes > pending->limit) {
        response.error = "the answer is larger than " + std::to_string(pending->limit) + " bytes";
    } else if (!arrived && (fetch->status == 0 || fetch->status >= 600)) {
        response.status = 0;
        response.error = "the browser could not fetch it";
    } else {
        response.ok = fetch->status >= 200 && fetch->status < 300;
        if (response.ok) {
            response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        } else {
            response.error = "HTTP status " + std::to_string(fetch->status);
        }
    }
    if (!pending->closing) {
        emscripten_fetch_close(fetch);
    }
    pending->done(std::move(response));
}

void onSuccess(emscripten_fetch_t* fetch) {
    finish(fetch, true);
}

void onError(emscripten_fetch_t* fetch) {
    finish(fetch, false);
}

// A declared or received size beyond the limit aborts the download there; closing a fetch in flight
// reports it through onError, which frees what the request carried.
void onProgress(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    if (fetch->totalBytes > pending->limit || fetch->dataOffset + fetch->numBytes > pending->limit) {
        pending->tooLarge = true;
        pending->closing = true;
        emscripten_fetch_close(fetch);
    }
}

}  // namespace

FetchTransport::FetchTransport() : FetchTransport(Options{}) {}

FetchTransport::FetchTransport(Options options) : options_(options) {}

void FetchTransport::start(HttpRequest request, Done done) {
    auto pending = std::make_unique<Pending>();
    pending->response.url = request.url;
    pending->response.tag = std::move(request.tag);
    pending->done = std::move(done);
    pending->limit = options_.maxBodyBytes;
    if (!hasWebScheme(request.url)) {
        pending->response.error = "only http and https addresses are fetched";
        pending->done(std::move(pending->response));
        return;
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = options_.timeoutMilliseconds;
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    attr.userData = pending.release();
    emscripten_fetch(&attr, request.url.c_str());
}

}  // namespace engine
