#pragma once

#include "engine/jni/HostBackend.h"

namespace pantrio {

// The host's two classes whose static methods the game calls.
inline constexpr const char* kGameActivityClass = "com/tavimo/english/pantrio/PlumoGameActivity";
inline constexpr const char* kCreditsActivityClass = "com/tavimo/plugin/credits/TQCreditsActivity";

// Every static method of the host that the game calls, each with the one signature the real host
// declares. The game's calls, the desktop host of the simulator and the player, and the tests all
// read them from here.
namespace host_method {
inline constexpr engine::HostMethod sendMSG_PlayVedio{kGameActivityClass, "sendMSG_PlayVedio", "()V"};
inline constexpr engine::HostMethod sendMSG_PlayVideo{kGameActivityClass, "sendMSG_PlayVideo", "()V"};
inline constexpr engine::HostMethod sendMSG_ColoseAPPDialog{kGameActivityClass, "sendMSG_ColoseAPPDialog",
                                                            "()V"};
inline constexpr engine::HostMethod sendMSG_MoreAPPClick{kGameActivityClass, "sendMSG_MoreAPPClick", "()V"};
inline constexpr engine::HostMethod isNetWorkOk{kGameActivityClass, "isNetWorkOk", "()Z"};
inline constexpr engine::HostMethod sendMSG_UmengAnalytics{kGameActivityClass, "sendMSG_UmengAnalytics",
                                                           "(Ljava/lang/String;I)V"};
inline constexpr engine::HostMethod sendMSG_getTheLevelsOfApp{kCreditsActivityClass,
                                                              "sendMSG_getTheLevelsOfApp", "()V"};
inline constexpr engine::HostMethod sendMSG_openUsercenter{kCreditsActivityClass, "sendMSG_openUsercenter",
                                                           "()V"};
}  // namespace host_method

inline constexpr engine::HostMethod kHostMethods[] = {
    host_method::sendMSG_PlayVedio,
    host_method::sendMSG_PlayVideo,
    host_method::sendMSG_ColoseAPPDialog,
    host_method::sendMSG_MoreAPPClick,
    host_method::isNetWorkOk,
    host_method::sendMSG_UmengAnalytics,
    host_method::sendMSG_getTheLevelsOfApp,
    host_method::sendMSG_openUsercenter,
};

}  // namespace pantrio
