#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/jni/HostBackend.h"

namespace engine {

class Trace;

// The game's way to the host: every call is written to the trace as `host` {class, method, sig,
// args, found} and passed to the backend. Without a backend no method is ever found.
//
//   bool online = host.callStaticBool(kActivity, "isNetWorkOk", "()Z", {}).value_or(false);
//   host.callStaticVoid(kActivity, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V", {name, 0});
class HostBridge {
public:
    HostBridge(Trace& trace, std::unique_ptr<HostBackend> backend);
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                        const std::vector<HostArg>& args = {});
    std::optional<bool> callStaticBool(const std::string& cls, const std::string& method,
                                       const std::string& sig, const std::vector<HostArg>& args = {});

    [[nodiscard]] HostBackend* backend() const { return backend_.get(); }

private:
    void record(const std::string& cls, const std::string& method, const std::string& sig,
                const std::vector<HostArg>& args, bool found);

    Trace& trace_;
    std::unique_ptr<HostBackend> backend_;
};

}  // namespace engine
