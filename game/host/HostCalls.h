#pragma once

#include <string>
#include <vector>

#include "engine/jni/HostBackend.h"
#include "game/host/HostMethods.h"

namespace pantrio {

// The line the platform log gets when a host method cannot be found.
inline constexpr const char* kMissingMethodLog = "jni:此方法不存在";

// The game's calls to the host's game activity (the user-centre calls are TQUserSingleton's), each
// looked up anew per call. A method the host lacks is logged and skipped; the game goes on.
class HostCalls {
public:
    static void sendMSG_PlayVedio();        // the opening video; answered by nativePlayMovieEnd
    static void sendMSG_PlayVideo();        // the video player of the main menu's video button
    static void sendMSG_ColoseAPPDialog();  // the exit dialog; answered by the close or cancel callbacks
    static void sendMSG_MoreAPPClick();     // a touched icon of the more-apps board
    static bool isNetWorkOk();              // false also when the host lacks the method
    static void sendMSG_UmengAnalytics(const std::string& name, int type);

    // A void static method of a host class; false (after the log line) when it could not be found.
    static bool callVoid(const engine::HostMethod& method, const std::vector<engine::HostArg>& args = {});
    static bool callVoid(const char* cls, const std::string& method, const char* sig,
                         const std::vector<engine::HostArg>& args = {});
};

}  // namespace pantrio
