/*
 * Sends analytics names to the host, each public shortcut adding its event type; sendUmengMsg
 * turns that type into the plain integer that the host method's signature takes.
 */
#include "game/host/TQUmeng.h"

#include "game/host/HostCalls.h"

namespace pantrio {

void TQUmeng::event(const std::string& name) {
    sendUmengMsg(name, UMengEventType_Event);
}

void TQUmeng::beginLogPageView(const std::string& name) {
    sendUmengMsg(name, UMengEventType_BeginPage);
}

void TQUmeng::endLogPageView(const std::string& name) {
    sendUmengMsg(name, UMengEventType_EndPage);
}

void TQUmeng::sendUmengMsg(const std::string& name, UMengEventType type) {
    HostCalls::sendMSG_UmengAnalytics(name, static_cast<int>(type));
}

}  // namespace pantrio
