#include "engine/audio/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>

// clang-format off
// The page's side: one AudioContext with a gain for the music and one for the effects, the decoded
// sounds by path (a promise each, so that a sound asked twice is decoded once), and the playing
// effects by id. The context is resumed by the first touch, click or key on the page.
EM_JS(void, pantrio_audio_start, (), {
    if (Module.pantrioAudio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context();
    const audio = {context : context, sounds : new Map(), effects : new Map(), music : null, musicToken : 0};
    audio.musicGain = context.createGain();
    audio.effectsGain = context.createGain();
    audio.musicGain.connect(context.destination);
    audio.effectsGain.connect(context.destination);
    audio.decoded = function(path) {
        let sound = audio.sounds.get(path);
        if (!sound) {
            let bytes;
            try {
                bytes = FS.readFile(path);
            } catch (e) {
                return Promise.reject(e);
            }
            const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
            sound = context.decodeAudioData(copy);
            sound.catch(function(e) { console.warn("pantrio-web: cannot decode " + path + ": " + e); });
            audio.sounds.set(path, sound);
        }
        return sound;
    };
    audio.play = function(path, loop, gain, onStart) {
        audio.decoded(path).then(function(buffer) {
            const source = context.createBufferSource();
            source.buffer = buffer;
            source.loop = loop;
            source.connect(gain);
            if (onStart(source)) source.start();
        }).catch(function() {});
    };
    const resume = function() {
        if (context.state !== "running") context.resume();
    };
    for (const kind of ["pointerdown", "touchstart", "keydown", "mousedown"]) {
        window.addEventListener(kind, resume, {capture : true});
    }
    Module.pantrioAudio = audio;
});

EM_JS(void, pantrio_audio_effect, (const char* path, int loop, unsigned id), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    audio.effects.set(id, null);  // asked for; stopped before it starts, it never starts
    audio.play(UTF8ToString(path), loop !== 0, audio.effectsGain, function(source) {
        if (!audio.effects.has(id)) return false;
        audio.effects.set(id, source);
        source.onended = function() {
            if (audio.effects.get(id) === source) audio.effects.delete(id);
        };
        return true;
    });
});

EM_JS(void, pantrio_audio_stop_effect, (unsigned id), {
    const audio = Module.pantrioAudio;
    if (!audio || !audio.effects.has(id)) return;
    const source = audio.effects.get(id);
    audio.effects.delete(id);
    if (source) source.stop();
});

EM_JS(void, pantrio_audio_stop_effects, (), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    for (const source of audio.effects.values()) {
        if (source) source.stop();
    }
    audio.effects.clear();
});

EM_JS(void, pantrio_audio_music, (const char* path, int loop), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    if (audio.music) audio.music.stop();
    audio.music = null;
    const token = ++audio.musicToken;
    audio.play(UTF8ToString(path), loop !== 0, audio.musicGain, function(source) {
        if (token !== audio.musicToken) return false;  // another music, or a stop, came first
        audio.music = source;
        return true;
    });
});

EM_JS(void, pantrio_audio_stop_music, (), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    ++audio.musicToken;
    if (audio.music) audio.music.stop();
    audio.music = null;
});

EM_JS(void, pantrio_audio_pause_music, (int pause), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    // The music's own gain to silence: the effects go on while the music pauses.
    audio.musicGain.gain.value = pause ? 0 : (audio.musicVolume === undefined ? 1 : audio.musicVolume);
    audio.musicPaused = pause !== 0;
});

EM_JS(void, pantrio_audio_volume, (int music, float volume), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    if (music) {
        audio.musicVolume = volume;
        if (!audio.musicPaused) audio.musicGain.gain.value = volume;
    } else {
        audio.effectsGain.gain.value = volume;
    }
});

EM_JS(void, pantrio_audio_preload, (const char* path), {
    const audio = Module.pantrioAudio;
    if (audio) audio.decoded(UTF8ToString(path)).catch(function() {});
});

EM_JS(void, pantrio_audio_unload, (const char* path), {
    const audio = Module.pantrioAudio;
    if (audio) audio.sounds.delete(UTF8ToString(path));
});

EM_JS(void, pantrio_audio_close, (), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    audio.context.close();
    Module.pantrioAudio = null;
});

// clang-format on

namespace engine {

WebAudioBackend::WebAudioBackend() {
    pantrio_audio_start();
}

WebAudioBackend::~WebAudioBackend() {
    pantrio_audio_close();
}

unsigned WebAudioBackend::playEffect(const std::string& fullPath, bool loop) {
    const unsigned id = nextId_++;
    if (nextId_ == 0) {
        nextId_ = 1;  // 0 means "not played"
    }
    pantrio_audio_effect(fullPath.c_str(), loop ? 1 : 0, id);
    return id;
}

void WebAudioBackend::stopEffect(unsigned id) {
    pantrio_audio_stop_effect(id);
}

void WebAudioBackend::stopAllEffects() {
    pantrio_audio_stop_effects();
}

void WebAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    pantrio_audio_music(fullPath.c_str(), loop ? 1 : 0);
}

void WebAudioBackend::stopMusic() {
    pantrio_audio_stop_music();
}

void WebAudioBackend::pauseMusic() {
    pantrio_audio_pause_music(1);
}

void WebAudioBackend::resumeMusic() {
    pantrio_audio_pause_music(0);
}

void WebAudioBackend::setMusicVolume(float volume) {
    pantrio_audio_volume(1, volume);
}

void WebAudioBackend::setEffectsVolume(float volume) {
    pantrio_audio_volume(0, volume);
}

void WebAudioBackend::preloadEffect(const std::string& fullPath) {
    pantrio_audio_preload(fullPath.c_str());
}

void WebAudioBackend::unloadEffect(const std::string& fullPath) {
    pantrio_audio_unload(fullPath.c_str());
}

}  // namespace engine
