#pragma once

#include <string>

namespace pantrio {

// The bridge to the host's user-centre plug-in (class com/tavimo/plugin/credits/TQCreditsActivity).
// One instance per game run, made by the first `getInstance()` (the main menu's set-up asks for it),
// which also asks the plug-in for the user-centre text.
class TQUserSingleton {
public:
    static TQUserSingleton* getInstance();
    // Ends the run's instance; the next `getInstance()` makes a new one. The application object calls
    // it when it goes, so each game run in one process starts like a fresh process.
    static void destroyInstance();
    [[nodiscard]] static bool hasInstance();

    void init();
    void jni_getTheLevelsInfoAboutApp();
    void jni_openUsercenter();
    // Calls the void, argument-less static method `name` of the plug-in class.
    void callJavaStaticVoidMathod_UserPlugin(const std::string& name);

    // The host's answers (nativeLevelsAboutApp, nativeOpenLevel).
    static void jniCallBack_levelsAboutApp(const std::string& text);
    static void jniCallBack_openTheLevel(int id);

    // Reads a user-centre text: skipped when it is the text handled last (by its digest); with a
    // "data" member, checks its "childId".
    void parseTheLevelsInfo(const std::string& text);
    // A new child: the id is stored with the two flags reset, and the store is written at once.
    void checkTheChildId(int id);
    // 102 opens the vegetable counter, 103 the fruit counter, through the level loader.
    void openTheLevelGame(int id);

    // The level of the last open-level request, 0 when none.
    static int pendingLevelId;

    std::string lastInfoDigest;

private:
    TQUserSingleton() = default;
};

}  // namespace pantrio
