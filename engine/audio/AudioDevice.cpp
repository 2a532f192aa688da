/*
 * Plays clips through OpenAL on a fixed set of sources, called voices and addressed by index. Open
 * makes the context, the voices and, where EFX exists, a single reverb effect in a single slot.
 * Start binds a clip's buffer to a voice and plays it, Set then sends changed parameters, and Stop
 * frees the voice from its buffer. Buffers are made on first use, kept by clip id and dropped by
 * ForgetClip. The same path serves a real device and a loopback one, whose sound the caller pulls
 * with Render.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioReverbZone.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <algorithm>
#include <iterator>
#include <cmath>

namespace engine {
namespace {

// Extension entry points, looked up once per process (they do not depend on the device).
struct Ext {
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT renderSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALEFFECTFV effectfv = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF slotf = nullptr;
};
// The pointers stay null until Open looks them up, and are shared by all devices in the process.
Ext& X() {
    static Ext e;
    return e;
}

template <typename T>
T Proc(ALCdevice* d, const char* name) {
    return reinterpret_cast<T>(d ? alcGetProcAddress(d, name) : alGetProcAddress(name));
}
template <typename T>
T AlProc(const char* name) {
    return reinterpret_cast<T>(alGetProcAddress(name));
}

// The enum value is the table index, so the entries must stay in the order of AudioReverbPreset. A
// value outside the table falls back to the first entry.
const EFXEAXREVERBPROPERTIES& PresetProps(AudioReverbPreset p) {
    static const EFXEAXREVERBPROPERTIES table[] = {
        EFX_REVERB_PRESET_GENERIC,  // Off: never loaded
        EFX_REVERB_PRESET_GENERIC,        EFX_REVERB_PRESET_PADDEDCELL,    EFX_REVERB_PRESET_ROOM,
        EFX_REVERB_PRESET_BATHROOM,       EFX_REVERB_PRESET_LIVINGROOM,    EFX_REVERB_PRESET_STONEROOM,
        EFX_REVERB_PRESET_AUDITORIUM,     EFX_REVERB_PRESET_CONCERTHALL,   EFX_REVERB_PRESET_CAVE,
        EFX_REVERB_PRESET_ARENA,          EFX_REVERB_PRESET_HANGAR,        EFX_REVERB_PRESET_CARPETEDHALLWAY,
        EFX_REVERB_PRESET_HALLWAY,        EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
        EFX_REVERB_PRESET_FOREST,         EFX_REVERB_PRESET_CITY,          EFX_REVERB_PRESET_MOUNTAINS,
        EFX_REVERB_PRESET_QUARRY,         EFX_REVERB_PRESET_PLAIN,         EFX_REVERB_PRESET_PARKINGLOT,
        EFX_REVERB_PRESET_SEWERPIPE,      EFX_REVERB_PRESET_UNDERWATER,    EFX_REVERB_PRESET_DRUGGED,
        EFX_REVERB_PRESET_DIZZY,          EFX_REVERB_PRESET_PSYCHOTIC,
    };
    int i = static_cast<int>(p);
    return table[i >= 0 && i < static_cast<int>(std::size(table)) ? i : 0];
}

// Our axes (z forward) to OpenAL's (z backward), listener at its default pose.
void SetPosition(ALuint s, const Vector3& p) { alSource3f(s, AL_POSITION, p.x, p.y, -p.z); }

} // namespace

const char* AudioOutputName(AudioOutput o) {
    switch (o) {
    case AudioOutput::Headless: return "Headless";
    case AudioOutput::Device: return "Device";
    case AudioOutput::Loopback: return "Loopback";
    }
    return "Headless";
}

// On failure this returns null and puts the reason in why. Success may still mean fewer voices
// than asked for, or no reverb.
std::unique_ptr<AudioDevice> AudioDevice::Open(AudioOutput output, int sampleRate, int maxVoices, std::string& why) {
    if (output == AudioOutput::Headless) {
        why = "headless output has no device";
        return nullptr;
    }
    auto d = std::unique_ptr<AudioDevice>(new AudioDevice());
    d->output_ = output;
    d->sampleRate_ = sampleRate;
    Ext& x = X();
    ALCdevice* dev = nullptr;
    std::vector<ALCint> attrs;
    if (output == AudioOutput::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            why = "OpenAL has no loopback device";
            return nullptr;
        }
        x.loopbackOpen = Proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
        x.renderSupported = Proc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
        x.render = Proc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
        dev = x.loopbackOpen ? x.loopbackOpen(nullptr) : nullptr;
        if (!dev || !x.renderSupported(dev, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            if (dev) alcCloseDevice(dev);
            why = "the loopback device cannot render stereo float at " + std::to_string(sampleRate) + " Hz";
            return nullptr;
        }
        // Measurable output: no HRTF, no limiter riding the level.
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY,
                 sampleRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE};
    } else {
        dev = alcOpenDevice(nullptr);
        if (!dev) {
            why = "no sound device could be opened";
            return nullptr;
        }
        attrs = {ALC_FREQUENCY, sampleRate};
    }
    // The closing 0 ends the attribute list. The stereo request is a quarter of the voices but at
    // least 4: 32 voices ask for 8, while 8 voices ask for 4 rather than 2.
    attrs.insert(attrs.end(), {ALC_MONO_SOURCES, maxVoices, ALC_STEREO_SOURCES, std::max(4, maxVoices / 4), 0});
    ALCcontext* ctx = alcCreateContext(dev, attrs.data());
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        why = "the OpenAL context could not be created";
        return nullptr;
    }
    // From here the AudioDevice owns both handles, so later failures can simply return; the
    // failure paths above had to close the device by hand.
    d->device_ = dev;
    d->context_ = ctx;
    // Voices arrive with their final gain, so OpenAL's own distance model would attenuate them a
    // second time.
    alDistanceModel(AL_NONE);
    // Clears any earlier error, so the first check in the loop reports on alGenSources alone.
    alGetError();
    for (int i = 0; i < maxVoices; ++i) {
        ALuint s = 0;
        alGenSources(1, &s);
        // Running out of sources is not a failure: the voices made so far are kept.
        if (alGetError() != AL_NO_ERROR) break;
        // Positions are taken relative to the listener, so the listener itself never has to be
        // moved.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        d->voices_.push_back({s, {}, true});
    }
    if (d->voices_.empty()) {
        why = "OpenAL gave no sources";
        return nullptr;  // the destructor closes the context and device
    }

    // The effect functions are looked up only now, with the context current and the extension
    // known to be present.
    if (alcIsExtensionPresent(dev, "ALC_EXT_EFX")) {
        x.genEffects = AlProc<LPALGENEFFECTS>("alGenEffects");
        x.deleteEffects = AlProc<LPALDELETEEFFECTS>("alDeleteEffects");
        x.effecti = AlProc<LPALEFFECTI>("alEffecti");
        x.effectf = AlProc<LPALEFFECTF>("alEffectf");
        x.effectfv = AlProc<LPALEFFECTFV>("alEffectfv");
        x.genSlots = AlProc<LPALGENAUXILIARYEFFECTSLOTS>("alGenAuxiliaryEffectSlots");
        x.deleteSlots = AlProc<LPALDELETEAUXILIARYEFFECTSLOTS>("alDeleteAuxiliaryEffectSlots");
        x.sloti = AlProc<LPALAUXILIARYEFFECTSLOTI>("alAuxiliaryEffectSloti");
        x.slotf = AlProc<LPALAUXILIARYEFFECTSLOTF>("alAuxiliaryEffectSlotf");
        if (x.genEffects && x.genSlots && x.effecti && x.sloti && x.slotf) {
            alGetError();
            x.genEffects(1, &d->effect_);
            x.genSlots(1, &d->slot_);
            if (alGetError() != AL_NO_ERROR) {
                // A zero slot is the mark for no reverb that Set, SetReverb and the destructor
                // test.
                d->effect_ = d->slot_ = 0;
            } else {
                x.effecti(d->effect_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
                d->eaxReverb_ = alGetError() == AL_NO_ERROR;
                // Without EAX reverb the effect becomes the standard kind, and SetReverb must then
                // use the other set of parameter names.
                if (!d->eaxReverb_) x.effecti(d->effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
                // The slot starts silent, so voices connected to it add no reverb until SetReverb
                // raises the gain.
                x.slotf(d->slot_, AL_EFFECTSLOT_GAIN, 0.0f);
                for (const Voice& v : d->voices_)
                    alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(d->slot_), 0, AL_FILTER_NULL);
            }
        }
    }
    if (!d->slot_) Log::Warning("[AudioDevice] no EFX: reverb zones stay silent");
    alGetError();
    Log::Info(std::string("[AudioDevice] ") + AudioOutputName(output) + " output at " + std::to_string(sampleRate) +
              " Hz with " + std::to_string(d->voices_.size()) + " voices");
    return d;
}

AudioDevice::~AudioDevice() {
    if (!context_) {
        if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
        return;
    }
    // The AL calls below act on the current context, so this device's own must be made current
    // first.
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        // A buffer attached to a source cannot be deleted, so sources let go of theirs before the
        // buffers are removed.
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b);
    if (slot_) X().deleteSlots(1, &slot_);
    if (effect_) X().deleteEffects(1, &effect_);
    // A context should not be current when it is destroyed, and a device can be closed only once
    // its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Returns the one buffer shared by all voices playing this clip, making it on first use. A failure
// gives 0 and is not remembered, so the next Start tries again.
unsigned AudioDevice::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
    // OpenAL copies the data, so the buffer does not depend on the clip's vector afterwards.
    alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.data().data(),
                 static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        Log::Warning("[AudioDevice] cannot make a buffer for " + clip.name());
        return 0;
    }
    buffers_.emplace(clip.id(), b);
    return b;
}

// Drops the buffer of a clip that is going away; an id that was never played has none and is
// ignored.
void AudioDevice::ForgetClip(uint64_t clipId) {
    auto it = buffers_.find(clipId);
    if (it == buffers_.end()) return;
    // A voice still holding the buffer would make the delete fail: detach it first.
    for (Voice& v : voices_) {
        ALint b = 0;
        alGetSourcei(v.source, AL_BUFFER, &b);
        // The voice index is recovered from the element's position in the vector, because Stop
        // takes an index.
        if (static_cast<ALuint>(b) == it->second) Stop(static_cast<int>(&v - voices_.data()));
    }
    alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
}

// The order matters. The source is stopped first because OpenAL refuses a new buffer on a playing
// one, and the parameters and offset are set before play so the first sound heard is already
// right.
void AudioDevice::Start(int voice, const AudioClip& clip, double offset, const VoiceParams& p) {
    Voice& v = voices_[voice];
    alSourceStop(v.source);
    ALuint b = BufferFor(clip);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b));
    // Without a buffer the voice stays stopped and empty, so Playing reports false for it.
    if (!b) return;
    // Makes Set send all parameters instead of comparing them with those of the previous sound.
    v.fresh = true;
    Set(voice, p);
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(std::max(0.0, offset)));
    alSourcePlay(v.source);
}

// Sends OpenAL only what differs from the last call, which keeps repeated updates of a steady
// voice cheap. A fresh voice has no values worth comparing, so it gets them all.
void AudioDevice::Set(int voice, const VoiceParams& p) {
    Voice& v = voices_[voice];
    const VoiceParams& o = v.last;
    if (v.fresh || o.gain != p.gain) alSourcef(v.source, AL_GAIN, p.gain);
    if (v.fresh || o.pitch != p.pitch) alSourcef(v.source, AL_PITCH, p.pitch);
    if (v.fresh || o.position != p.position) SetPosition(v.source, p.position);
    if (v.fresh || o.loop != p.loop) alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A send to slot 0 disconnects the voice from the reverb.
    if (slot_ && (v.fresh || o.reverb != p.reverb))
        alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, p.reverb ? static_cast<ALint>(slot_) : 0, 0, AL_FILTER_NULL);
    // Must come after the comparisons, because o refers to this same object.
    v.last = p;
    v.fresh = false;
}

void AudioDevice::Stop(int voice) {
    Voice& v = voices_[voice];
    alSourceStop(v.source);
    // Detaching the buffer is what lets ForgetClip delete it afterwards.
    alSourcei(v.source, AL_BUFFER, 0);
    v.fresh = true;
}

bool AudioDevice::Playing(int voice) const {
    // The starting value makes a failed query read as not playing. A paused source also counts as
    // not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[voice].source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Loads a preset into the shared effect and sets how loud the slot is. There is one slot, so all
// voices with reverb on hear the same preset.
void AudioDevice::SetReverb(AudioReverbPreset preset, float mix) {
    if (!slot_) return;
    Ext& x = X();
    int id = static_cast<int>(preset);
    // Off only mutes the slot and leaves the loaded preset in place. Going from Cave to Off and
    // back to Cave therefore changes the gain twice but loads the parameters once.
    if (preset == AudioReverbPreset::Off) mix = 0;
    if (id != reverbPreset_ && preset != AudioReverbPreset::Off) {
        const EFXEAXREVERBPROPERTIES& r = PresetProps(preset);
        if (eaxReverb_) {
            x.effectf(effect_, AL_EAXREVERB_DENSITY, r.flDensity);
            x.effectf(effect_, AL_EAXREVERB_DIFFUSION, r.flDiffusion);
            x.effectf(effect_, AL_EAXREVERB_GAIN, r.flGain);
            x.effectf(effect_, AL_EAXREVERB_GAINHF, r.flGainHF);
            x.effectf(effect_, AL_EAXREVERB_GAINLF, r.flGainLF);
            x.effectf(effect_, AL_EAXREVERB_DECAY_TIME, r.flDecayTime);
            x.effectf(effect_, AL_EAXREVERB_DECAY_HFRATIO, r.flDecayHFRatio);
            x.effectf(effect_, AL_EAXREVERB_DECAY_LFRATIO, r.flDecayLFRatio);
            x.effectf(effect_, AL_EAXREVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
            x.effectf(effect_, AL_EAXREVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
            x.effectfv(effect_, AL_EAXREVERB_REFLECTIONS_PAN, r.flReflectionsPan);
            x.effectf(effect_, AL_EAXREVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
            x.effectf(effect_, AL_EAXREVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
            x.effectfv(effect_, AL_EAXREVERB_LATE_REVERB_PAN, r.flLateReverbPan);
            x.effectf(effect_, AL_EAXREVERB_ECHO_TIME, r.flEchoTime);
            x.effectf(effect_, AL_EAXREVERB_ECHO_DEPTH, r.flEchoDepth);
            x.effectf(effect_, AL_EAXREVERB_MODULATION_TIME, r.flModulationTime);
            x.effectf(effect_, AL_EAXREVERB_MODULATION_DEPTH, r.flModulationDepth);
            x.effectf(effect_, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
            x.effectf(effect_, AL_EAXREVERB_HFREFERENCE, r.flHFReference);
            x.effectf(effect_, AL_EAXREVERB_LFREFERENCE, r.flLFReference);
            x.effectf(effect_, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
            x.effecti(effect_, AL_EAXREVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
        } else {
            // The standard effect has no low-frequency, panning, echo, modulation or
            // reference-frequency settings, so those parts of the preset are left out.
            x.effectf(effect_, AL_REVERB_DENSITY, r.flDensity);
            x.effectf(effect_, AL_REVERB_DIFFUSION, r.flDiffusion);
            x.effectf(effect_, AL_REVERB_GAIN, r.flGain);
            x.effectf(effect_, AL_REVERB_GAINHF, r.flGainHF);
            x.effectf(effect_, AL_REVERB_DECAY_TIME, r.flDecayTime);
            x.effectf(effect_, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
            x.effectf(effect_, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
            x.effectf(effect_, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
            x.effectf(effect_, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
            x.effectf(effect_, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
            x.effectf(effect_, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
            x.effectf(effect_, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
            x.effecti(effect_, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
        }
        // A slot copies the effect when it is attached: attach again after each change.
        x.sloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
        // Recorded only after the slot has been given the new parameters, so later calls with the
        // same preset skip the upload.
        reverbPreset_ = id;
    }
    if (mix != reverbMix_) {
        // The clamped value is sent but the raw one is remembered: a mix of 1.5 goes out as 1.0,
        // and a second call with 1.5 sends nothing.
        x.slotf(slot_, AL_EFFECTSLOT_GAIN, std::clamp(mix, 0.0f, 1.0f));
        reverbMix_ = mix;
    }
    alGetError();
}

// Mixes the next frames of a loopback device into out, which needs room for two floats per frame:
// 512 frames take 1024 floats. For other outputs, or a count of zero or less, out is left
// untouched.
void AudioDevice::Render(float* out, int frames) {
    if (output_ != AudioOutput::Loopback || frames <= 0) return;
    X().render(static_cast<ALCdevice*>(device_), out, frames);
}

} // namespace engine
