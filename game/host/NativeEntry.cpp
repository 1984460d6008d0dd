#include "game/host/NativeEntry.h"

// First cut: the entry points exist so that the apps can link; the game is filled in behind them.
namespace pantrio {

void nativeInit(int /*widthPixels*/, int /*heightPixels*/) {}
void applicationDidEnterBackground() {}
void applicationWillEnterForeground() {}
void nativePlayMovieEnd() {}
void nativeCloseApp() {}
void nativeCancleCloseApp() {}
void nativeUmengAnalytics(const std::string& /*text*/) {}
void nativecloseApp() {}
void nativecancleCloseApp() {}
void nativeToStarGame() {}
void nativeOpenLevel(int /*level*/) {}
void nativeLevelsAboutApp(const std::string& /*text*/) {}

}  // namespace pantrio
