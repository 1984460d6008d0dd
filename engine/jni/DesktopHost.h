#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/jni/HostBackend.h"

namespace engine {

// The host of the simulator and the desktop player: it knows the game's host methods (and only
// those, with their exact signatures), answers the network check from a flag and tells the app
// about every call it accepts, so the app can answer the way the real host would.
//
//   auto host = std::make_unique<DesktopHost>(/*networkOk=*/false);
//   host->setOnCall([&](const std::string& method, const std::vector<HostArg>&) {
//       if (method == "sendMSG_PlayVedio") movieEndNextFrame = true;
//   });
class DesktopHost : public HostBackend {
public:
    using CallHandler = std::function<void(const std::string& method, const std::vector<HostArg>& args)>;

    static constexpr const char* kGameActivity = "com/tavimo/english/pantrio/PlumoGameActivity";
    static constexpr const char* kCreditsActivity = "com/tavimo/plugin/credits/TQCreditsActivity";

    explicit DesktopHost(bool networkOk = false) : networkOk_(networkOk) {}

    void setNetworkOk(bool ok) { networkOk_ = ok; }
    [[nodiscard]] bool networkOk() const { return networkOk_; }
    void setOnCall(CallHandler handler) { onCall_ = std::move(handler); }

    bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                        const std::vector<HostArg>& args) override;
    std::optional<bool> callStaticBool(const std::string& cls, const std::string& method,
                                       const std::string& sig, const std::vector<HostArg>& args) override;

private:
    bool networkOk_;
    CallHandler onCall_;
};

}  // namespace engine
