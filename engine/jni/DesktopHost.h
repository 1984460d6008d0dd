#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/jni/HostBackend.h"

namespace engine {

// The host of the simulator and the desktop player: it knows the methods it is given (and only
// those, with their exact signatures), answers a boolean method (the network check) from a flag and
// tells the app about every call it accepts, so the app can answer the way the real host would.
// The methods are the game's; the table must outlive the host.
//
//   auto host = std::make_unique<DesktopHost>(pantrio::kHostMethods, /*networkOk=*/false);
//   host->setOnCall([&](const std::string& method, const std::vector<HostArg>&) {
//       if (method == "sendMSG_PlayVedio") movieEndNextFrame = true;
//   });
class DesktopHost : public HostBackend {
public:
    using CallHandler = std::function<void(const std::string& method, const std::vector<HostArg>& args)>;

    explicit DesktopHost(std::span<const HostMethod> methods, bool networkOk = false)
        : methods_(methods), networkOk_(networkOk) {}

    void setNetworkOk(bool ok) { networkOk_ = ok; }
    [[nodiscard]] bool networkOk() const { return networkOk_; }
    void setOnCall(CallHandler handler) { onCall_ = std::move(handler); }

    bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                        const std::vector<HostArg>& args) override;
    std::optional<bool> callStaticBool(const std::string& cls, const std::string& method,
                                       const std::string& sig, const std::vector<HostArg>& args) override;

private:
    [[nodiscard]] bool isKnown(const std::string& cls, const std::string& method,
                               const std::string& sig) const;

    std::span<const HostMethod> methods_;
    bool networkOk_;
    CallHandler onCall_;
};

}  // namespace engine
