/*
 * Checks the command lines that planSound builds for speech, tone and music entries without
 * running any of them. A plan holds the steps as argument vectors, the text and the file it
 * belongs in, the file the last step produces and a key for the content. The tests look at program
 * names, at arguments and at whether two plans share a key, so none of the audio tools has to be
 * installed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SoundJobs.h"

namespace {

using assetgen::planSound;
using assetgen::SoundEntry;

SoundEntry speech(const std::string& name, const std::string& text) {
    SoundEntry s;
    s.name = name;
    s.kind = SoundEntry::Kind::Speech;
    s.text = text;
    return s;
}

// Matches substrings, so text embedded in a longer argument is found as well.
bool anyArgumentContains(const assetgen::SoundPlan& plan, const std::string& text) {
    for (const auto& step : plan.steps) {
        for (const auto& a : step) {
            if (a.find(text) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

TEST(SoundJobs, SpokenTextGoesThroughAFileAndNeverOnTheCommandLine) {
    // Starts with a dash and holds shell characters, so it would be read as an option or a command
    // if it ever became an argument.
    const std::string hostile = "-w /etc/passwd; rm -rf ~";
    const auto plan = planSound(speech("pubtomato.mp3", hostile), "/tmp/work/s1", "/pack/pubtomato.mp3.part");
    EXPECT_FALSE(anyArgumentContains(plan, hostile));
    EXPECT_FALSE(anyArgumentContains(plan, "rm -rf"));
    EXPECT_EQ(plan.text, hostile);
    ASSERT_FALSE(plan.textFile.empty());
    EXPECT_TRUE(anyArgumentContains(plan, plan.textFile));
}

TEST(SoundJobs, TheExtensionDecidesBetweenMp3AndWav) {
    struct Case {
        const char* name;
        std::vector<std::string> tools;
    };
    // The upper-case .WAV must be planned like .wav, with no lame step.
    for (const Case& c : {Case{"pubenough.mp3", {"espeak-ng", "lame"}},
                          Case{"publionradom.wav", {"espeak-ng"}}, Case{"s93board2.WAV", {"espeak-ng"}}}) {
        const auto plan = planSound(speech(c.name, "hello"), "/w/x", "/p/out.part");
        std::vector<std::string> tools;
        for (const auto& step : plan.steps) {
            tools.push_back(step.at(0));
        }
        EXPECT_EQ(tools, c.tools) << c.name;
        // The last tool writes the file that is put in place.
        const auto& last = plan.steps.back();
        EXPECT_NE(std::find(last.begin(), last.end(), plan.produced), last.end()) << c.name;
    }
}

TEST(SoundJobs, TheKeyFollowsTheContentNotTheFolders) {
    const SoundEntry a = speech("pubcrab.mp3", "crab");
    const auto here = planSound(a, "/build/one/work/s3", "/build/one/pack/pubcrab.mp3.part");
    // Only the work and output paths differ here, so the key must stay equal; below, a changed
    // text and then a changed extension must each alter it.
    const auto there = planSound(a, "/elsewhere/work/s9", "/elsewhere/pack/pubcrab.mp3.part");
    EXPECT_EQ(here.key, there.key);
    EXPECT_NE(here.key, planSound(speech("pubcrab.mp3", "crab!"), "/w/s3", "/p/x.part").key);
    EXPECT_NE(here.key, planSound(speech("pubcrab.wav", "crab"), "/w/s3", "/p/x.part").key);
}

TEST(SoundJobs, TonesAndMusicChainOneSoxEffectPerSegment) {
    SoundEntry tone;
    tone.name = "pubclickBig.wav";
    tone.kind = SoundEntry::Kind::Tone;
    tone.tones = {{"square", "800", 0.06}, {"square", "1200", 0.08}, {"sine", "300-900", 0.2}};
    const auto tonePlan = planSound(tone, "/w/t", "/p/t.part");
    ASSERT_EQ(tonePlan.steps.size(), 1u);
    const auto& argv = tonePlan.steps[0];
    EXPECT_EQ(argv[0], "sox");
    // Separators stand between segments, so three tones need two of them but three synth effects.
    EXPECT_EQ(std::count(argv.begin(), argv.end(), ":"), 2);
    EXPECT_EQ(std::count(argv.begin(), argv.end(), "synth"), 3);

    SoundEntry music;
    music.name = "pubmusic.mp3";
    music.kind = SoundEntry::Kind::Music;
    music.notes = {"A4", "-", "C5"};
    music.volume = 0.2;
    const auto musicPlan = planSound(music, "/w/m", "/p/m.part");
    ASSERT_EQ(musicPlan.steps.size(), 2u);  // sox, then lame
    const auto& notes = musicPlan.steps[0];
    // A4 is the 440 Hz reference pitch, and arguments carry it with three decimals.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "440.000"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "0.000"), notes.end());  // the rest is silent
    EXPECT_EQ(musicPlan.steps[1][0], "lame");
}

}  // namespace
