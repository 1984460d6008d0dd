/*
 * Runs the audio backend on SDL's disk driver, which writes the mixed samples to a file, and on
 * the dummy driver for the fallback. The fixture creates a scratch folder with a short tone and
 * sets SDL's environment variables before a test builds its backend, so that order must stay.
 * Tests about loudness end the backend's scope first and read the raw file afterwards; the others
 * ask the backend itself through the ids it returned. An id of 0 means that nothing was started.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sdl/SdlAudioBackend.h"

namespace {

namespace fs = std::filesystem;
using engine::SdlAudioBackend;

// Writes the lowest byte first, as WAV headers and samples need, whatever the byte order of the
// machine. For example, 22050 is 0x5622 and comes out in 4 bytes as 22 56 00 00.
void writeLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// A mono 16-bit WAV of a loud sine tone.
void writeTone(const fs::path& path, double seconds) {
    constexpr int kRate = 22050;
    // The cast drops a partial frame: 0.15 s gives 3307 frames, not 3307.5. Both size fields below
    // are computed from this count, so they match the samples written.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The size of all that follows this field: 36 bytes of remaining header plus 2 bytes per
    // frame, so 3307 frames give 6650.
    writeLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    writeLe(out, 16, 4);
    writeLe(out, 1, 2);  // PCM
    writeLe(out, 1, 2);  // mono
    writeLe(out, kRate, 4);
    writeLe(out, kRate * 2, 4);
    writeLe(out, 2, 2);
    writeLe(out, 16, 2);
    out.write("data", 4);
    writeLe(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double s = std::sin(2 * M_PI * 440.0 * i / kRate);
        // Going through int16 and then uint16 keeps the two's complement bits of negative samples.
        // The peak of 20000 leaves wide room above the 10000 that the loudness test asks for.
        writeLe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 20000)), 2);
    }
}

// Every test mixes into a file through SDL's disk driver, so "did it sound" is a question about
// the samples that came out.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's files.
        dir_ = fs::temp_directory_path() / ("pantrio-audio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        raw_ = dir_ / "mix.raw";
        tone_ = dir_ / "tone.wav";
        writeTone(tone_, 0.15);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "5", 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(dir_);
    }

    // The loudest sample written to the disk device (stereo signed 16-bit).
    int loudestSample() const {
        // A file that is absent or empty gives no bytes, so the result is 0, just as for silence.
        std::ifstream in(raw_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int loudest = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // The bytes go through uint8 because a negative char would spread its sign over the
            // high byte. The bytes 20 4e give 0x4e20, which is 20000.
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        }
        return loudest;
    }

    // Gives up after three seconds so that a sound that never ends cannot hang the run. It does
    // not report which way it ended, so callers check the state again.
    static void waitWhile(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (condition() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static void runFor(int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    fs::path dir_, raw_, tone_;
};

TEST_F(SdlAudioBackendTest, EffectSoundsAndEndsByItself) {
    {
        // Long enough that it cannot have ended by the first question, however late the test
        // thread runs: the disk driver mixes about four times faster than real time.
        const fs::path longTone = dir_ / "long.wav";
        // At about four times real time the two seconds take roughly half a second, well within
        // the limit of waitWhile.
        writeTone(longTone, 2.0);
        SdlAudioBackend audio;
        ASSERT_TRUE(audio.isOpen());
        EXPECT_EQ(audio.driver(), "disk");
        const unsigned id = audio.playEffect(longTone.string(), false);
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(audio.isEffectPlaying(id));
        waitWhile([&] { return audio.isEffectPlaying(id); });
        EXPECT_FALSE(audio.isEffectPlaying(id));
    }
    EXPECT_GT(loudestSample(), 10000);
}

TEST_F(SdlAudioBackendTest, VolumeZeroIsSilent) {
    {
        SdlAudioBackend audio;
        // Both volumes are set before anything plays, since a single sample mixed at another
        // volume would break the exact zero below.
        audio.setEffectsVolume(0);
        audio.setMusicVolume(0);
        const unsigned id = audio.playEffect(tone_.string(), false);
        audio.playMusic(tone_.string(), false);
        waitWhile([&] { return audio.isEffectPlaying(id) || audio.isMusicPlaying(); });
    }
    EXPECT_EQ(loudestSample(), 0);
}

TEST_F(SdlAudioBackendTest, StoppingAnOldIdLeavesTheEffectThatTookItsChannel) {
    SdlAudioBackend audio;
    const unsigned first = audio.playEffect(tone_.string(), false);
    waitWhile([&] { return audio.isEffectPlaying(first); });
    // The second effect loops, so it cannot end by itself between the checks and only a stop can
    // silence it.
    const unsigned second = audio.playEffect(tone_.string(), true);
    ASSERT_NE(first, second);
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.stopEffect(second);
    EXPECT_FALSE(audio.isEffectPlaying(second));
}

TEST_F(SdlAudioBackendTest, LoopingMusicPausesResumesAndStops) {
    SdlAudioBackend audio;
    audio.playMusic(tone_.string(), true);
    runFor(400);  // well past the tone's own length: still going because it loops
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, UnloadingAPlayingEffectStopsItFirst) {
    SdlAudioBackend audio;
    // Looping keeps the sound in use at the moment of unloading; the pause after unloading gives
    // the mixer time to run on without it.
    const unsigned id = audio.playEffect(tone_.string(), true);
    runFor(20);
    audio.unloadEffect(tone_.string());  // under the sanitizers, mixing a freed chunk would show
    EXPECT_FALSE(audio.isEffectPlaying(id));
    runFor(20);
    EXPECT_NE(audio.playEffect(tone_.string(), false), 0u);  // loads again
}

TEST_F(SdlAudioBackendTest, UnreadableFilesPlayNothing) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // backend reads it.
    std::ofstream(dir_ / "broken.wav") << "not a sound";
    SdlAudioBackend audio;
    EXPECT_EQ(audio.playEffect((dir_ / "broken.wav").string(), false), 0u);
    audio.playMusic((dir_ / "absent.ogg").string(), true);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, WithoutADeviceFallsBackToTheDummyDriverWithOneMessage) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    {
        // Replaces the fixture's driver choice. The capture spans the backend's whole life, so
        // messages from its destructor count towards the single line too.
        SdlAudioBackend audio;
        EXPECT_TRUE(audio.isOpen());
        EXPECT_EQ(audio.driver(), "dummy");
        EXPECT_NE(audio.playEffect(tone_.string(), false), 0u);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dummy"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
