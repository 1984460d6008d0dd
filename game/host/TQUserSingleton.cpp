#include "game/host/TQUserSingleton.h"

#include <memory>

#include "engine/engine/Engine.h"
#include "game/host/HostCalls.h"

namespace pantrio {
namespace {

std::unique_ptr<TQUserSingleton>& instanceSlot() {
    static std::unique_ptr<TQUserSingleton> slot;
    return slot;
}

}  // namespace

int TQUserSingleton::pendingLevelId = 0;

TQUserSingleton* TQUserSingleton::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new TQUserSingleton());
        slot->init();
    }
    return slot.get();
}

void TQUserSingleton::destroyInstance() {
    instanceSlot().reset();
    pendingLevelId = 0;
}

bool TQUserSingleton::hasInstance() {
    return instanceSlot() != nullptr;
}

void TQUserSingleton::init() {
    jni_getTheLevelsInfoAboutApp();
}

void TQUserSingleton::jni_getTheLevelsInfoAboutApp() {
    callJavaStaticVoidMathod_UserPlugin(std::string(host_method::sendMSG_getTheLevelsOfApp.method));
}

void TQUserSingleton::jni_openUsercenter() {
    callJavaStaticVoidMathod_UserPlugin(std::string(host_method::sendMSG_openUsercenter.method));
}

void TQUserSingleton::callJavaStaticVoidMathod_UserPlugin(const std::string& name) {
    // The plug-in's methods are all void and take nothing.
    HostCalls::callVoid(kCreditsActivityClass, name, "()V");
}

void TQUserSingleton::jniCallBack_levelsAboutApp(const std::string& /*text*/) {
    // The instance's address would make the trace differ from run to run; the log says only whether
    // there is one. Reading the text (child id, digest) comes with the user-centre work.
    engine::log(std::string("jniCallBack_levelsAboutApp ") + (hasInstance() ? "instance" : "(nil)"));
}

void TQUserSingleton::jniCallBack_openTheLevel(int id) {
    engine::log("jniCallBack_openTheLevel " + std::to_string(id));
    pendingLevelId = id;
    if (!hasInstance()) {
        return;  // only remembered
    }
    // Opening the vegetable (102) or fruit (103) counter through the level loader comes with the
    // loader; until then the request is consumed and the running scene stays.
    pendingLevelId = 0;
}

}  // namespace pantrio
