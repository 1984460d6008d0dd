#include "engine/jni/HostBridge.h"

#include "engine/trace/Trace.h"

namespace engine {

HostBridge::HostBridge(Trace& trace, std::unique_ptr<HostBackend> backend)
    : trace_(trace), backend_(std::move(backend)) {}

HostBridge::~HostBridge() = default;

bool HostBridge::callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                                const std::vector<HostArg>& args) {
    // Traced after the call, since only the call tells whether the method was found. A host that
    // answers at once from inside the call therefore shows its answer before this line.
    const bool found = backend_ && backend_->callStaticVoid(cls, method, sig, args);
    record(cls, method, sig, args, found);
    return found;
}

std::optional<bool> HostBridge::callStaticBool(const std::string& cls, const std::string& method,
                                               const std::string& sig, const std::vector<HostArg>& args) {
    std::optional<bool> answer;
    if (backend_) {
        answer = backend_->callStaticBool(cls, method, sig, args);
    }
    record(cls, method, sig, args, answer.has_value());
    return answer;
}

void HostBridge::record(const std::string& cls, const std::string& method, const std::string& sig,
                        const std::vector<HostArg>& args, bool found) {
    if (!trace_.active()) {
        return;
    }
    Json::Array list;
    list.reserve(args.size());
    for (const HostArg& arg : args) {
        std::visit([&](const auto& v) { list.emplace_back(v); }, arg);
    }
    trace_.emit(
        "host",
        {{"class", cls}, {"method", method}, {"sig", sig}, {"args", std::move(list)}, {"found", found}});
}

}  // namespace engine
