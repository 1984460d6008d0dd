#include "game/host/TQUserSingleton.h"

#include <memory>

#include <rapidjson/document.h>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/toolkit/OpeningVideo.h"
#include "game/host/HostCalls.h"
#include "game/scenes/TQLoadLevelLayer.h"
#include "game/services/MD5.h"

namespace pantrio {
namespace {

// A member of a JSON object, or null. Looked up by name rather than compared with MemberEnd():
// rapidjson's member iterators compare ambiguously under C++20's reversed operators.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    return object.IsObject() && object.HasMember(name) ? &object[name] : nullptr;
}

// Never destroyed at process exit, for the same reason as the application: only the game's own
// teardown destroys the instance.
std::unique_ptr<TQUserSingleton>& instanceSlot() {
    static auto* slot = new std::unique_ptr<TQUserSingleton>();
    return *slot;
}

// Until the host reports the end of the opening video the main menu waits and no scene runs: a
// level opened then would start the game behind the video, and be replaced by the menu at its end.
bool gameHasStarted() {
    const OpeningVideo* opening = OpeningVideo::shared();
    return opening == nullptr || !opening->hasKeptScene();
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

void TQUserSingleton::jniCallBack_levelsAboutApp(const std::string& text) {
    // The instance's address would make the trace differ from run to run; the log says only whether
    // there is one.
    engine::log(std::string("jniCallBack_levelsAboutApp ") + (hasInstance() ? "instance" : "(nil)"));
    if (hasInstance()) {
        getInstance()->parseTheLevelsInfo(text);
    }
}

void TQUserSingleton::parseTheLevelsInfo(const std::string& text) {
    engine::log("parseTheLevelsInfo");
    const std::string digest = MD5(text).hexdigest();
    if (digest == lastInfoDigest) {
        return;
    }
    lastInfoDigest = digest;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("data")) {
        return;
    }
    // Without a whole id in int's range there is no child to compare: reading it as 0 would sign
    // the stored child out and reset its flags on a text the plug-in got wrong.
    const rapidjson::Value* child = member(doc, "childId");
    if (child == nullptr || !child->IsInt()) {
        engine::log("parseTheLevelsInfo: no integer childId, the stored child stays");
        return;
    }
    checkTheChildId(child->GetInt());
}

void TQUserSingleton::checkTheChildId(int id) {
    engine::KeyValueStore& store = engine::store();
    const int stored = store.intValue("childId", 0);
    engine::log("checkTheChildId " + std::to_string(id) + " : " + std::to_string(stored));
    if (id == stored) {
        return;
    }
    store.setInt("childId", id);
    store.setBool("particle_1", false);
    store.setBool("particle_2", false);
    store.flush();
}

void TQUserSingleton::openTheLevelGame(int id) {
    struct Level {
        int id;
        int loaderMode;
    };
    static constexpr Level kLevels[] = {{102, 1}, {103, 2}};
    for (const Level& level : kLevels) {
        if (level.id == id) {
            engine::director().replaceScene(TQLoadLevelLayer::scene(level.loaderMode));
        }
    }
}

void TQUserSingleton::jniCallBack_openTheLevel(int id) {
    engine::log("jniCallBack_openTheLevel " + std::to_string(id));
    pendingLevelId = id;
    if (!hasInstance() || !gameHasStarted()) {
        return;  // only remembered
    }
    getInstance()->openTheLevelGame(id);
    pendingLevelId = 0;
}

}  // namespace pantrio
