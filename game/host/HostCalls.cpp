/*
 * Forwards the game's requests to static methods of the host through the engine's bridge. The void
 * calls all end in the callVoid that takes a HostMethod, which logs a failed call and returns
 * false; the named wrappers drop that result, so their callers never learn of a failure.
 * isNetWorkOk takes its own path because it needs an answer back.
 */
#include "game/host/HostCalls.h"

#include "engine/engine/Engine.h"
#include "engine/jni/HostBridge.h"

namespace pantrio {

bool HostCalls::callVoid(const engine::HostMethod& m, const std::vector<engine::HostArg>& args) {
    if (engine::host().callStaticVoid(std::string(m.cls), std::string(m.method), std::string(m.sig), args)) {
        return true;
    }
    engine::log(kMissingMethodLog);
    return false;
}

bool HostCalls::callVoid(const char* cls, const std::string& method, const char* sig,
                         const std::vector<engine::HostArg>& args) {
    return callVoid(engine::HostMethod{cls, method, sig}, args);
}

void HostCalls::sendMSG_PlayVedio() {
    callVoid(host_method::sendMSG_PlayVedio);
}

void HostCalls::sendMSG_PlayVideo() {
    callVoid(host_method::sendMSG_PlayVideo);
}

void HostCalls::sendMSG_ColoseAPPDialog() {
    callVoid(host_method::sendMSG_ColoseAPPDialog);
}

void HostCalls::sendMSG_MoreAPPClick() {
    callVoid(host_method::sendMSG_MoreAPPClick);
}

bool HostCalls::isNetWorkOk() {
    const engine::HostMethod& m = host_method::isNetWorkOk;
    // An empty result means the call could not be made, while a held false is the host's own
    // answer; only the former is logged.
    const auto online =
        engine::host().callStaticBool(std::string(m.cls), std::string(m.method), std::string(m.sig));
    if (!online) {
        engine::log(kMissingMethodLog);
    }
    return online.value_or(false);
}

void HostCalls::sendMSG_UmengAnalytics(const std::string& name, int type) {
    callVoid(host_method::sendMSG_UmengAnalytics, {name, type});
}

}  // namespace pantrio
