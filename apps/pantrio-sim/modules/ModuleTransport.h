#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/net/HttpTransport.h"

namespace pantrio::sim {

// The transport of pantrio-sim with --network on: the libcurl transport of the network module,
// loaded at the first request. When the module cannot be loaded, that is said once on `notes` and
// every request fails with the reason, as off line.
class ModuleTransport : public engine::HttpTransport {
public:
    explicit ModuleTransport(std::ostream& notes) : notes_(notes) {}
    void start(engine::HttpRequest request, Done done) override;

private:
    void load();

    std::ostream& notes_;
    std::unique_ptr<engine::HttpTransport> loaded_;
    std::string error_;  // why the module could not be loaded
};

}  // namespace pantrio::sim
