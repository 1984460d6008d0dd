#include "engine/audio/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>

// clang-format off
// The page's side: one AudioContext with a gain for the music and one for the effects, the decoded
// sounds by path (a promise each, so that a sound asked twice is decoded once), and the playing
// effects by id. Browsers let a page sound only after a gesture (a context made before one warns
// and stays silent), so the context is made at the first touch, click or key that counts as one.
// Effects asked before it are not played (later, all at once, they would be noise); the music asked
// last starts then, and its volume and pause are kept until there is a gain to give them to.
EM_JS(void, pantrio_audio_start, (), {
    if (Module.pantrioAudio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const audio = {context : null, sounds : new Map(), effects : new Map(), music : null, musicToken : 0,
                   pending : null, musicVolume : 1, effectsVolume : 1, musicPaused : false};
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
            sound = audio.context.decodeAudioData(copy);
            sound.catch(function(e) { console.warn("pantrio-web: cannot decode " + path + ": " + e); });
            audio.sounds.set(path, sound);
        }
        return sound;
    };
    audio.play = function(path, loop, gain, onStart) {
        audio.decoded(path).then(function(buffer) {
            const source = audio.context.createBufferSource();
            source.buffer = buffer;
            source.loop = loop;
            source.connect(gain);
            if (onStart(source)) source.start();
        }).catch(function() {});
    };
    audio.gains = function() {
        audio.musicGain.gain.value = audio.musicPaused ? 0 : audio.musicVolume;
        audio.effectsGain.gain.value = audio.effectsVolume;
    };
    audio.gesture = function() {
        if (audio.context) {
            if (audio.context.state === "suspended") audio.context.resume();
            return;
        }
        // Escape, say, is no gesture to the browser: wait for one that is.
        if (navigator.userActivation && !navigator.userActivation.isActive) return;
        const context = new Context();
        audio.context = context;
        audio.musicGain = context.createGain();
        audio.effectsGain = context.createGain();
        audio.musicGain.connect(context.destination);
        audio.effectsGain.connect(context.destination);
        audio.gains();
        const pending = audio.pending;
        audio.pending = null;
        if (pending) audio.startMusic(pending.path, pending.loop);
    };
    audio.startMusic = function(path, loop) {
        if (audio.music) audio.music.stop();
        audio.music = null;
        const token = ++audio.musicToken;
        if (!audio.context) {
            audio.pending = {path : path, loop : loop};
            return;
        }
        audio.play(path, loop, audio.musicGain, function(source) {
            if (token !== audio.musicToken) return false;  // another music, or a stop, came first
            audio.music = source;
            return true;
        });
    };
    audio.kinds = ["pointerdown", "pointerup", "mousedown", "touchend", "click", "keydown"];
    for (const kind of audio.kinds) {
        window.addEventListener(kind, audio.gesture, {capture : true});
    }
    Module.pantrioAudio = audio;
});

EM_JS(void, pantrio_audio_effect, (const char* path, int loop, unsigned id), {
    const audio = Module.pantrioAudio;
    if (!audio || !audio.context) return;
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
    if (audio) audio.startMusic(UTF8ToString(path), loop !== 0);
});

EM_JS(void, pantrio_audio_stop_music, (), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    ++audio.musicToken;
    audio.pending = null;
    if (audio.music) audio.music.stop();
    audio.music = null;
});

EM_JS(void, pantrio_audio_pause_music, (int pause), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    // The music's own gain to silence: the effects go on while the music pauses.
    audio.musicPaused = pause !== 0;
    if (audio.context) audio.gains();
});

EM_JS(void, pantrio_audio_volume, (int music, float volume), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    if (music) {
        audio.musicVolume = volume;
    } else {
        audio.effectsVolume = volume;
    }
    if (audio.context) audio.gains();
});

EM_JS(void, pantrio_audio_preload, (const char* path), {
    const audio = Module.pantrioAudio;
    // Before the first gesture there is no context to decode with: the first play decodes.
    if (audio && audio.context) audio.decoded(UTF8ToString(path)).catch(function() {});
});

EM_JS(void, pantrio_audio_unload, (const char* path), {
    const audio = Module.pantrioAudio;
    if (audio) audio.sounds.delete(UTF8ToString(path));
});

EM_JS(void, pantrio_audio_close, (), {
    const audio = Module.pantrioAudio;
    if (!audio) return;
    for (const kind of audio.kinds) {
        window.removeEventListener(kind, audio.gesture, {capture : true});
    }
    if (audio.context) audio.context.close();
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
