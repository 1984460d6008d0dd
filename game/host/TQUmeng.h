#pragma once

#include <string>

namespace pantrio {

// What an analytics message reports; the number is what the host receives.
enum UMengEventType {
    UMengEventType_Event = 0,
    UMengEventType_BeginPage = 1,
    UMengEventType_EndPage = 2,
};

// The analytics bridge: names go to the host's analytics service with their type.
//
//   TQUmeng::beginLogPageView("TQMainLayer");  // set-up of a scene
//   TQUmeng::event("main_ClickMainBtn");       // a button press
class TQUmeng {
public:
    static void event(const std::string& name);
    static void beginLogPageView(const std::string& name);
    static void endLogPageView(const std::string& name);
    static void sendUmengMsg(const std::string& name, UMengEventType type);
};

}  // namespace pantrio
