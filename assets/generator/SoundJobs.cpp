/*
 * Turns one sound entry into the commands that make it, without running them. The commands are
 * first built with placeholders for the files, then hashed into the content key, and only then
 * given their real paths; that order keeps the key the same wherever the temporary files lie.
 * Speech, tones and music differ only in the first command, and an MP3 adds a second one that
 * reads the first one's WAV.
 */
#include "SoundJobs.h"

#include <cstdio>

#include "BuildCache.h"

namespace assetgen {

namespace {

constexpr const char* kRate = "22050";
// Placeholders that keep the cache key independent of where the build tree lives.
constexpr const char* kTextFile = "{text}";
constexpr const char* kWav = "{wav}";
constexpr const char* kOut = "{out}";

// The match is exact and case-sensitive: "a.mp3" is an MP3, while "a.MP3" is treated as a WAV.
bool isMp3(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::vector<std::string> soxHead(const std::string& target) {
    // -R: repeatable output (dither and the pluck noise seeded alike on every run).
    return {"sox", "-R", "-n", "-r", kRate, "-c", "1", "-b", "16", "-t", "wav", target};
}

// One sox effects chain per segment; ':' starts the next chain, and sox plays them one after another.
void addSegment(std::vector<std::string>& argv, bool first, double length, const std::string& wave,
                const std::string& freq, double fadeOut, double volume) {
    // A tone of length 0.2 at volume 0.5 becomes "synth 0.200 WAVE FREQ fade 0.005 0.200 0.120 vol
    // 0.500": a short fade-in against a click, and a fade-out over the last 60 percent.
    if (!first) {
        argv.emplace_back(":");
    }
    for (const std::string& a :
         {std::string("synth"), number(length), wave, freq, std::string("fade"), std::string("0.005"),
          number(length), number(fadeOut), std::string("vol"), number(volume)}) {
        argv.push_back(a);
    }
}

}  // namespace

SoundPlan planSound(const SoundEntry& sound, const std::string& work, const std::string& part) {
    SoundPlan plan;
    const bool mp3 = isMp3(sound.name);
    // The last tool writes the finished file; with MP3 an intermediate WAV goes to lame first.
    const std::string wavTarget = mp3 ? kWav : kOut;
    switch (sound.kind) {
        case SoundEntry::Kind::Speech:
            plan.text = sound.text;
            plan.steps.push_back({"espeak-ng", "-v", "en", "-s", "140", "-w", wavTarget, "-f", kTextFile});
            break;
        case SoundEntry::Kind::Tone: {
            std::vector<std::string> argv = soxHead(wavTarget);
            bool first = true;
            for (const auto& t : sound.tones) {
                addSegment(argv, first, t.length, t.wave, t.freq, t.length * 0.6, sound.volume);
                first = false;
            }
            plan.steps.push_back(argv);
            break;
        }
        case SoundEntry::Kind::Music: {
            std::vector<std::string> argv = soxHead(wavTarget);
            bool first = true;
            for (const auto& n : sound.notes) {
                const std::optional<double> hz = noteFrequency(n);
                // A note without a frequency is a rest: it still plays 440 for one beat but at
                // volume 0, so the notes after it keep their time.
                addSegment(argv, first, sound.beat, sound.wave, hz ? number(*hz) : "440", sound.beat * 0.4,
                           hz ? sound.volume : 0.0);
                first = false;
            }
            plan.steps.push_back(argv);
            break;
        }
    }
    if (mp3) {
        plan.steps.push_back({"lame", "--quiet", "-b", "64", kWav, kOut});
    }

    Hasher key;
    // The spoken text is added on its own because the command holds only the placeholder of its
    // file. Changing the leading tag changes the key of every sound.
    key.add(std::string("sound-1")).add(sound.text);
    for (const auto& step : plan.steps) {
        for (const auto& a : step) {
            key.add(a);
        }
    }
    plan.key = key.hex();

    const std::string wavFile = work + ".wav";
    const std::string textFile = work + ".txt";
    for (auto& step : plan.steps) {
        for (auto& a : step) {
            // Only an argument that equals a placeholder as a whole is replaced.
            if (a == kWav) {
                a = wavFile;
            } else if (a == kOut) {
                a = part;
            } else if (a == kTextFile) {
                a = textFile;
            }
        }
    }
    if (sound.kind == SoundEntry::Kind::Speech) {
        plan.textFile = textFile;
        plan.temporaries.push_back(textFile);
    }
    // The WAV is a leftover only for MP3; otherwise the first command writes straight to the
    // finished file.
    if (mp3) {
        plan.temporaries.push_back(wavFile);
    }
    plan.produced = part;
    return plan;
}

}  // namespace assetgen
