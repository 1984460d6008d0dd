/*
 * Hands each request to a transport made by the network module, which the first start() loads. A
 * success fills loaded_ and a failure fills error_, and either one keeps load() from running
 * again. After a failure, start() calls done itself, before it returns, with the request's url and
 * tag and the stored reason.
 */
#include "apps/pantrio-sim/modules/ModuleTransport.h"

#include <filesystem>
#include <ostream>
#include <utility>

#include "apps/pantrio-sim/modules/ModuleLoader.h"
#include "apps/pantrio-sim/modules/NetModule.h"

namespace pantrio::sim {

void ModuleTransport::start(engine::HttpRequest request, Done done) {
    if (!loaded_ && error_.empty()) {
        load();
    }
    if (loaded_) {
        loaded_->start(std::move(request), std::move(done));
        return;
    }
    engine::HttpResponse failed;
    failed.url = std::move(request.url);
    failed.tag = std::move(request.tag);
    failed.error = error_;
    done(std::move(failed));
}

void ModuleTransport::load() {
    std::string error;
    const std::filesystem::path folder = executableFolder(error);
    void* entry = folder.empty() ? nullptr : loadModuleSymbol(folder, kNetModuleFile, kNetSymbol, error);
    if (entry != nullptr) {
        loaded_.reset(reinterpret_cast<PantrioSimHttpTransportFn>(entry)());
    }
    if (!loaded_) {
        // error_ must not stay empty here, because start() reads an empty one as a load not yet
        // tried.
        error_ = error.empty() ? "the network module made no transport" : error;
        notes_ << "pantrio-sim: requests fail as off line: " << error_ << '\n';
    }
}

}  // namespace pantrio::sim
