#pragma once

#include <string>
#include <vector>

#include "engine/jni/HostBackend.h"

namespace pantrio {

// The host's two classes whose static methods the game calls.
inline constexpr const char* kGameActivityClass = "com/tavimo/english/pantrio/PlumoGameActivity";
inline constexpr const char* kCreditsActivityClass = "com/tavimo/plugin/credits/TQCreditsActivity";

// The line the platform log gets when a host method cannot be found.
inline constexpr const char* kMissingMethodLog = "jni:此方法不存在";

// Every static method of the host that the game calls, each looked up anew per call. A method the
// host lacks is logged and skipped; the game goes on.
class HostCalls {
public:
    static void sendMSG_PlayVedio();        // the opening video; answered by nativePlayMovieEnd
    static void sendMSG_PlayVideo();        // the video player of the main menu's video button
    static void sendMSG_ColoseAPPDialog();  // the exit dialog; answered by the close or cancel callbacks
    static void sendMSG_MoreAPPClick();     // a touched icon of the more-apps board
    static bool isNetWorkOk();              // false also when the host lacks the method
    static void sendMSG_UmengAnalytics(const std::string& name, int type);
    static void sendMSG_getTheLevelsOfApp();  // answered by nativeLevelsAboutApp
    static void sendMSG_openUsercenter();

    // A void static method of a host class; false (after the log line) when it could not be found.
    static bool callVoid(const char* cls, const std::string& method, const char* sig,
                         const std::vector<engine::HostArg>& args = {});
};

}  // namespace pantrio
