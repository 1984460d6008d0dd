#include "game/host/HostCalls.h"

#include "engine/engine/Engine.h"
#include "engine/jni/HostBridge.h"

namespace pantrio {

bool HostCalls::callVoid(const char* cls, const std::string& method, const char* sig,
                         const std::vector<engine::HostArg>& args) {
    if (engine::host().callStaticVoid(cls, method, sig, args)) {
        return true;
    }
    engine::log(kMissingMethodLog);
    return false;
}

void HostCalls::sendMSG_PlayVedio() {
    callVoid(kGameActivityClass, "sendMSG_PlayVedio", "()V");
}

void HostCalls::sendMSG_PlayVideo() {
    callVoid(kGameActivityClass, "sendMSG_PlayVideo", "()V");
}

void HostCalls::sendMSG_ColoseAPPDialog() {
    callVoid(kGameActivityClass, "sendMSG_ColoseAPPDialog", "()V");
}

void HostCalls::sendMSG_MoreAPPClick() {
    callVoid(kGameActivityClass, "sendMSG_MoreAPPClick", "()V");
}

bool HostCalls::isNetWorkOk() {
    const auto online = engine::host().callStaticBool(kGameActivityClass, "isNetWorkOk", "()Z");
    if (!online) {
        engine::log(kMissingMethodLog);
    }
    return online.value_or(false);
}

void HostCalls::sendMSG_UmengAnalytics(const std::string& name, int type) {
    callVoid(kGameActivityClass, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V", {name, type});
}

void HostCalls::sendMSG_getTheLevelsOfApp() {
    callVoid(kCreditsActivityClass, "sendMSG_getTheLevelsOfApp", "()V");
}

void HostCalls::sendMSG_openUsercenter() {
    callVoid(kCreditsActivityClass, "sendMSG_openUsercenter", "()V");
}

}  // namespace pantrio
