/*
 * Drives AudioEngine over a temporary asset folder and checks it through two logs: the trace's
 * JSON lines and, where a test passes a backend, the calls that reach it. Tests with a null
 * backend look at the trace and the music state alone. The others hand the engine a recording
 * backend that writes into the fixture's `calls`, so the test can still read the log after giving
 * the backend away. Both logs keep call order, so comparing whole vectors catches an extra, lost
 * or reordered event.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/trace/Trace.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

using engine::AudioEngine;

// Writes down every call as a line, with the paths it was given.
class RecordingBackend : public engine::AudioBackend {
public:
    // Keeps a reference, so the vector must outlive the engine that owns the backend; here it is a
    // fixture member, and the engine is a local of the test body.
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}

    unsigned playEffect(const std::string& path, bool loop) override {
        calls_.push_back("effect " + path + (loop ? " loop" : ""));
        // The size is read after the push, so a first call returns 41. Ids are never 0 and differ
        // from call to call, as the log only grows.
        return 40 + static_cast<unsigned>(calls_.size());
    }
    void stopEffect(unsigned id) override { calls_.push_back("stop " + std::to_string(id)); }
    void stopAllEffects() override { calls_.push_back("stop all"); }
    void playMusic(const std::string& path, bool loop) override {
        calls_.push_back("music " + path + (loop ? " loop" : ""));
    }
    void stopMusic() override { calls_.push_back("music stop"); }
    void pauseMusic() override { calls_.push_back("music pause"); }
    void resumeMusic() override { calls_.push_back("music resume"); }
    // std::to_string prints a float with six decimals, so 0 is logged as "0.000000".
    void setMusicVolume(float v) override { calls_.push_back("music volume " + std::to_string(v)); }
    void setEffectsVolume(float v) override { calls_.push_back("effects volume " + std::to_string(v)); }
    void preloadEffect(const std::string& path) override { calls_.push_back("preload " + path); }
    void unloadEffect(const std::string& path) override { calls_.push_back("unload " + path); }

private:
    std::vector<std::string>& calls_;
};

// `assets` must be declared before `files`, whose initializer reads its path. The constructor body
// writes the sounds after `files` is built, so lookups have to find files that appear later.
class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() {
        // A few bytes are enough: the tests need a regular file under that name, and the recording
        // backend never opens it.
        assets.write("pubclick.mp3", "ID3");
        assets.write("s94bgm.mp3", "ID3");
        trace.setRecording(true);
    }

    testing_support::TempFolder assets;
    engine::FileUtils files{assets.path(), assets.path()};
    engine::Trace trace;
    std::vector<std::string> calls;
};

TEST_F(AudioEngineTest, HeadlessEveryCallIsTraced) {
    AudioEngine audio(files, trace, nullptr);
    EXPECT_TRUE(audio.isHeadless());
    const unsigned first = audio.playEffect("pubclick.mp3");
    const unsigned second = audio.playEffect("pubclick.mp3");
    // 0 is what playEffect returns for a sound that did not play, so even without a backend a
    // played effect needs another id, and a fresh one for the same file.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    audio.stopAllEffects();
    audio.playBackgroundMusic("s94bgm.mp3");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
    // The earlier play leaves out the second argument and is traced with loop true; this one
    // covers false.
    audio.playBackgroundMusic("s94bgm.mp3", false);
    const std::vector<std::string> expected = {
        R"({"t":0,"ev":"effect","file":"pubclick.mp3"})",
        R"({"t":0,"ev":"effect","file":"pubclick.mp3"})",
        R"({"t":0,"ev":"effects-stop"})",
        R"({"t":0,"ev":"music","op":"play","file":"s94bgm.mp3","loop":true})",
        R"({"t":0,"ev":"music","op":"pause"})",
        R"({"t":0,"ev":"music","op":"resume"})",
        R"({"t":0,"ev":"music","op":"stop"})",
        R"({"t":0,"ev":"music","op":"play","file":"s94bgm.mp3","loop":false})",
    };
    EXPECT_EQ(trace.lines(), expected);
}

TEST_F(AudioEngineTest, AMissingSoundIsTracedAndNeverReachesTheBackend) {
    AudioEngine audio(files, trace, std::make_unique<RecordingBackend>(calls));
    EXPECT_EQ(audio.playEffect("pubnothere.mp3"), 0u);
    audio.playBackgroundMusic("nomusic.mp3");
    audio.preloadEffect("pubnothere.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(calls.empty());
    // Three calls but two lines: the preload of the absent sound adds none of its own.
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 R"({"t":0,"ev":"missing","what":"sound","name":"pubnothere.mp3"})",
                                 R"({"t":0,"ev":"missing","what":"sound","name":"nomusic.mp3"})",
                             }));
}

// A FIFO or a device in the pack would block the backend's open for ever, or be read without end.
TEST_F(AudioEngineTest, ASoundThatIsNoRegularFileIsMissingAndNeverReachesTheBackend) {
    // Asserted because a pipe that was never created would also be traced as missing, and the test
    // would pass without testing anything.
    ASSERT_EQ(::mkfifo((assets.path() + "pipe.mp3").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", assets.path() + "zero.mp3");
    AudioEngine audio(files, trace, std::make_unique<RecordingBackend>(calls));
    EXPECT_EQ(audio.playEffect("pipe.mp3"), 0u);
    audio.playBackgroundMusic("zero.mp3");
    audio.preloadEffect("pipe.mp3");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 R"({"t":0,"ev":"missing","what":"sound","name":"pipe.mp3"})",
                                 R"({"t":0,"ev":"missing","what":"sound","name":"zero.mp3"})",
                             }));
}

TEST_F(AudioEngineTest, TheBackendGetsFullPathsAndItsOwnIds) {
    AudioEngine audio(files, trace, std::make_unique<RecordingBackend>(calls));
    const unsigned id = audio.playEffect("pubclick.mp3", true);
    audio.stopEffect(id);
    audio.stopEffect(0);  // the id of a sound that never played: nothing to stop
    audio.preloadEffect("pubclick.mp3");
    audio.unloadEffect("pubclick.mp3");
    audio.playBackgroundMusic("s94bgm.mp3");
    const std::string dir = assets.path();
    // The effect is the first call logged, hence id 41. No entry stands between "stop 41" and the
    // preload, which shows that stopEffect(0) was not passed on.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "effect " + dir + "pubclick.mp3 loop", "stop 41", "preload " + dir + "pubclick.mp3",
                         "unload " + dir + "pubclick.mp3", "music " + dir + "s94bgm.mp3 loop"}));
}

// With no backend, the state checked is the engine's own. Paused counts as not playing, and resume
// has an effect only after a pause.
TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    AudioEngine audio(files, trace, nullptr);
    audio.resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("s94bgm.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // a stopped music does not come back
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    AudioEngine audio(files, trace, std::make_unique<RecordingBackend>(calls));
    const struct {
        float asked;
        float kept;
    } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_EQ(audio.backgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_EQ(audio.effectsVolume(), c.kept) << c.asked;
    }
    // The last case is NaN and the effects volume is set second, so this entry shows that the
    // backend receives the clamped value, not the one asked for.
    EXPECT_EQ(calls.back(), "effects volume 0.000000");
}

}  // namespace
