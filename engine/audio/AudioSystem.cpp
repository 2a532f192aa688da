/*
 * Runs audio in one pass per Update. Playback state lives in the tracks of the registered sources;
 * Update advances it, turns each audible track into a candidate with its gain, pitch and position,
 * and AssignVoices then maps the best candidates to device voices. The source list is shared by
 * every system that runs in turn, so a track stamps its voice number with the generation of the
 * system that lent it. Voice numbers are handed out without a device too; only the device calls
 * are skipped then.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The system of no engine. A plain pointer, not a static owner: clips and sources may be
// destroyed during the program's static destruction, and they ask for the running
// system then.
AudioSystem* g_detached = nullptr;

// The pointer is cleared before the delete, so Current() cannot return a system whose destructor
// is running.
void ReplaceDetached(AudioSystem* next) {
    AudioSystem* old = g_detached;
    g_detached = nullptr;
    delete old;  // before the next one opens: one OpenAL context at a time
    g_detached = next;
}

// Built on first use, so a source can register during static initialisation. The list does not own
// the sources.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> v;
    return v;
}

// Goes up by one per system built; a voice number stamped with an older value means nothing to the
// current device.
unsigned g_generation = 0;

// Teleports (a re-parented listener, a respawned car) would read as huge speeds.
constexpr float kMaxTrackedSpeed = 200;  // m/s

Vector3 Velocity(const Vector3& now, const Vector3& before, float dt) {
    if (!(dt > 0)) return Vector3(0);
    Vector3 v = (now - before) / dt;
    return Vec::Magnitude(v) > kMaxTrackedSpeed ? Vector3(0) : v;
}

} // namespace

// While an engine runs, only its own system counts and the detached one is ignored. The result may
// be null.
AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->Find<AudioSystem>() : g_detached;
}

AudioSystem& AudioSystem::Get() {
    if (AudioSystem* s = Current()) return *s;
    return Start(AudioSettings{});
}

AudioSystem& AudioSystem::Start(const AudioSettings& settings) {
    Shutdown();  // the old device closes before the new one opens
    Engine* e = Engine::Current();
    if (!e) {
        ReplaceDetached(new AudioSystem(settings));
        return *g_detached;
    }
    // The constructor is private, so std::make_unique could not call it.
    AudioSystem* s = e->Install(std::unique_ptr<AudioSystem>(new AudioSystem(settings)));
    // Only an engine's system gets a frame hook; a detached one moves on only when its owner calls
    // Update.
    s->Attach(e);
    return *s;
}

void AudioSystem::Shutdown() {
    if (Engine* e = Engine::Current())
        e->Uninstall<AudioSystem>();
    else
        ReplaceDetached(nullptr);
}

AudioSystem::AudioSystem(const AudioSettings& settings) : settings_(settings), generation_(++g_generation) {
    // Clamped in the stored copy, so settings() reports the values really used.
    settings_.maxVoices = std::clamp(settings_.maxVoices, 1, 255);
    settings_.sampleRate = std::clamp(settings_.sampleRate, 8000, 192000);
    if (settings_.output != AudioOutput::Headless) {
        std::string why;
        device_ = AudioDevice::Open(settings_.output, settings_.sampleRate, settings_.maxVoices, why);
        if (!device_)
            Log::Warning(std::string("[AudioSystem] ") + AudioOutputName(settings_.output) + " output unavailable (" +
                         why + "); audio runs without sound");
    }
    // Sources that outlived the previous system lost its voices with it.
    for (AudioSource* s : Sources()) {
        s->main_.voice = -1;
        for (auto& t : s->oneShots_) t.voice = -1;
    }
}

AudioSystem::~AudioSystem() {
    // The hook captures this, so it goes first. The voice numbers are cleared because the device
    // is destroyed with the members, right after this body.
    hook_.Remove();
    for (AudioSource* s : Sources()) {
        s->main_.voice = -1;
        for (auto& t : s->oneShots_) t.voice = -1;
    }
}

void AudioSystem::Attach(Engine* e) {
    hook_ = e->AddHook(Phase::PostLateUpdate, [this] { Update(Time::unscaledDeltaTime()); });
}

AudioOutput AudioSystem::output() const { return device_ ? device_->output() : AudioOutput::Headless; }

int AudioSystem::voiceLimit() const { return device_ ? device_->voiceCount() : settings_.maxVoices; }

int AudioSystem::voicesInUse() const {
    int n = 0;
    for (const AudioSource* s : Sources()) {
        if (s->main_.voice >= 0) ++n;
        for (const auto& t : s->oneShots_) n += t.voice >= 0;
    }
    return n;
}

void AudioSystem::SetCapture(bool on) {
    capture_ = on;
    if (!on) captured_.clear();
}

// Moves the samples out and leaves the buffer empty, so the next call returns only what was
// rendered since.
std::vector<float> AudioSystem::TakeCapture() { return std::exchange(captured_, {}); }

void AudioSystem::Register(AudioSource* s) { Sources().push_back(s); }

// Sources call this before they die, since the list holds raw pointers that every Update follows.
void AudioSystem::Unregister(AudioSource* s) {
    auto& v = Sources();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

// Stops the device voice only if this system lent it: an older number could now belong to another
// sound. The track ends up without a voice either way.
void AudioSystem::ReleaseVoice(detail::AudioTrack& t) {
    if (t.voice >= 0 && t.generation == generation_ && device_) device_->Stop(t.voice);
    t.voice = -1;
}

void AudioSystem::ForgetClip(uint64_t clipId) {
    if (device_) device_->ForgetClip(clipId);
}

// Moves one track on by dt, in order: waiting for its scheduled start, paused, fresh, playing. It
// uses the pitch worked out in the previous Update, as the new one is set afterwards.
void AudioSystem::Advance(AudioSource& s, detail::AudioTrack& t, double dt) {
    if (t.startAt >= 0) {
        if (clock_ < t.startAt) return;
        t.startAt = -1;  // due: it plays from the start from now on
        t.fresh = false;
        return;
    }
    if (t.paused) return;
    // The first update after a start leaves the time alone, so the sound begins at its set
    // position and not one frame in.
    if (t.fresh) {
        t.fresh = false;
        return;
    }
    double len = t.clip ? t.clip->lengthDouble() : 0;
    t.time += dt * t.pitch;
    if (len > 0 && t.time < len) return;
    if (len > 0 && t.loop) {
        // Keeps the overshoot so loops do not drift: at 2.9 s of a 3 s clip, a step of 0.25 s
        // lands on 0.15 s.
        t.time = std::fmod(t.time, len);
        return;
    }
    // Reached at the end of an unlooped clip, and also by a track with no clip or an empty one,
    // looping or not.
    t.active = false;
    t.time = 0;
    ReleaseVoice(t);
    if (&t == &s.main_) s.startTime_ = 0;
}

void AudioSystem::Update(float dtf) {
    const double dt = std::isfinite(dtf) && dtf > 0 ? dtf : 0.0;
    // Rendered first, so these samples come from the voices as the previous Update left them.
    if (device_ && device_->output() == AudioOutput::Loopback) {
        // The fraction of a frame is carried over: 0.0101 s at 44100 Hz is 445.41 frames, so 445
        // are rendered and 0.41 is added next time.
        double want = dt * device_->sampleRate() + renderCarry_;
        int frames = static_cast<int>(want);
        renderCarry_ = want - frames;
        if (frames > 0) {
            scratch_.resize(static_cast<size_t>(frames) * 2);
            device_->Render(scratch_.data(), frames);
            if (capture_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
        }
    }
    // The clock runs on while the listener is paused, so scheduled starts still fall due; only
    // playback positions stand still.
    clock_ += dt;
    const double advance = listenerPaused ? 0.0 : dt;

    // The listener: its pose, and its motion for doppler.
    Vector3 lpos(0), lvel(0);
    Quaternion lrot = Quat::Identity();
    if (AudioListener* l = AudioListener::active(); l && l->transform()) {
        lpos = l->transform()->position();
        lrot = l->transform()->rotation();
        // Speed needs two positions in a row from the same listener; a switch to another one would
        // otherwise read as motion.
        if (listenerLast_ == l && listenerHavePos_) lvel = Velocity(lpos, listenerLastPos_, static_cast<float>(dt));
        listenerLast_ = l;
        listenerLastPos_ = lpos;
        listenerHavePos_ = true;
    } else {
        listenerHavePos_ = false;
        listenerLast_ = nullptr;
    }
    const Quaternion toListener = Quat::Inverse(lrot);
    const float lvol = std::clamp(listenerVolume, 0.0f, 1.0f);

    candidates_.clear();
    for (AudioSource* s : Sources()) {
        if (!s->gameObject() || !s->transform()) continue;
        Vector3 pos = s->transform()->position();
        const Vector3 lastPos = s->lastPosition_;
        const bool hadPos = s->havePosition_;
        // Stored even for silent sources, so a sound that starts later gets its speed from the
        // last frame's movement only.
        s->lastPosition_ = pos;
        s->havePosition_ = true;

        s->main_.loop = s->loop_;
        if (s->main_.active) Advance(*s, s->main_, advance);
        for (auto& t : s->oneShots_) Advance(*s, t, advance);
        auto& shots = s->oneShots_;
        // Ended one-shots must go before the candidates are collected: those hold pointers into
        // this vector, and erasing would move the tracks under them.
        shots.erase(std::remove_if(shots.begin(), shots.end(), [](const auto& t) { return !t.active; }), shots.end());
        // Most sources are silent most of the time: with nothing playing there is no gain,
        // pitch or place to work out (the motion is taken up again from `lastPos`).
        if (!s->main_.active && shots.empty()) continue;
        s->velocity_ = hadPos ? Velocity(pos, lastPos, static_cast<float>(dt)) : Vector3(0);

        const float blend = s->spatialBlend_;
        const float distanceGain =
            blend > 0 ? DistanceGain(s->rolloff_, Vec::Distance(pos, lpos), s->minDistance_, s->maxDistance_,
                                     s->customCurve_)
                      : 1.0f;
        const float doppler = blend > 0 ? DopplerFactor(pos, s->velocity_, lpos, lvel, s->dopplerLevel_) : 1.0f;
        const float group = s->group_ ? s->group_->effectiveVolume() : 1.0f;
        // The blend fades the distance effect in: at blend 0.5 a distance gain of 0.2 counts as
        // 0.6.
        const float base = (s->mute_ ? 0.0f : s->volume_) * group * Mathf::LerpUnclamped(1.0f, distanceGain, blend) * lvol;
        // Below half blend the sound is placed at the listener itself, though its gain still
        // follows the distance in part.
        const Vector3 rel = blend >= 0.5f ? toListener * (pos - lpos) : Vector3(0);

        auto consider = [&](detail::AudioTrack& t) {
            if (!t.active) return;
            t.pitch = s->pitch_ * doppler;
            t.gain = std::clamp(base * t.volumeScale, 0.0f, 1.0f);
            bool audible = !t.paused && t.startAt < 0 && !listenerPaused && t.clip && t.gain > 0;
            // An inaudible track gives up its voice but stays active, so its time runs on unless
            // paused and it can come back at the right spot.
            if (!audible) {
                ReleaseVoice(t);
                return;
            }
            candidates_.push_back({s, &t, {t.gain, t.pitch, rel, t.loop, !s->bypassReverbZones}});
        };
        consider(s->main_);
        for (auto& t : shots) consider(t);
    }
    AssignVoices();
    UpdateReverb(lpos);
}

void AudioSystem::AssignVoices() {
    // A voice holder counts as half again as loud, so two equal sounds do not trade
    // the voice back and forth (each trade restarts a device voice).
    auto score = [this](const Candidate& c) {
        bool held = c.track->voice >= 0 && c.track->generation == generation_;
        // Against a held sound of gain 0.5, scored 0.75, a newcomer of 0.7 loses and one of 0.8
        // wins.
        return c.track->gain * (held ? 1.5f : 1.0f);
    };
    // Start order is unique, so this is a total order: no stable sort (and its buffer)
    // needed for the same result every run.
    std::sort(candidates_.begin(), candidates_.end(), [&](const Candidate& a, const Candidate& b) {
        // Loudness decides only within one priority; a quiet sound with a lower number beats any
        // louder one with a higher number.
        if (a.source->priority_ != b.source->priority_) return a.source->priority_ < b.source->priority_;
        float sa = score(a), sb = score(b);
        if (sa != sb) return sa > sb;
        return a.track->order < b.track->order;
    });
    const size_t limit = static_cast<size_t>(voiceLimit());
    std::vector<char>& used = voiceUsed_;
    used.assign(limit, 0);
    // First pass: losers release their voices and winners mark the ones they keep. It must finish
    // before new voices are given out, or a voice still in use could be handed over.
    for (size_t i = 0; i < candidates_.size(); ++i) {
        detail::AudioTrack& t = *candidates_[i].track;
        if (t.generation != generation_) t.voice = -1;
        if (i >= limit) ReleaseVoice(t);
        else if (t.voice >= 0) used[static_cast<size_t>(t.voice)] = 1;
    }
    // Second pass: there are at most as many winners as voices, so the search finds a free one.
    // With 4 voices and 0 and 2 kept, newcomers get 1 and 3.
    size_t next = 0;
    for (size_t i = 0; i < candidates_.size() && i < limit; ++i) {
        Candidate& c = candidates_[i];
        detail::AudioTrack& t = *c.track;
        if (t.voice < 0) {
            while (used[next]) ++next;
            used[next] = 1;
            t.voice = static_cast<int>(next);
            t.generation = generation_;
            if (device_) device_->Start(t.voice, *t.clip, t.time, c.params);
        } else if (t.restart) {
            // The track kept its voice but was started anew, so the device has to begin again at
            // t.time instead of just taking new parameters.
            if (device_) device_->Start(t.voice, *t.clip, t.time, c.params);
        } else if (device_) {
            device_->Set(t.voice, c.params);
        }
        t.restart = false;
    }
}

// The strongest zone wins outright and zones are not mixed. On a tie the earlier one in the list
// stays; with no weight above 0 the reverb is Off.
void AudioSystem::UpdateReverb(const Vector3& listener) {
    AudioReverbPreset preset = AudioReverbPreset::Off;
    float mix = 0;
    for (const AudioReverbZone* z : AudioReverbZone::Active()) {
        float w = z->WeightAt(listener);
        if (w > mix) {
            mix = w;
            preset = z->reverbPreset;
        }
    }
    reverbPreset_ = preset;
    reverbMix_ = mix;
    if (device_) device_->SetReverb(preset, mix);
}

} // namespace engine
