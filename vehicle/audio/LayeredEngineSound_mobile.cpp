/*
 * Reads the rpm ratio straight into the curves, with no pedal, shake or reverb in between.
 * FixedUpdate settles whether the camera is near, and _OnUpdate then feeds the layers or drops
 * them once. A source that the update creates has to be listed in Layers(), because dropping,
 * stopping, clip swaps and the keep-alive walk that list.
 */
#include "vehicle/audio/LayeredEngineSound_mobile.h"

LayeredEngineSoundCore::LayerList LayeredEngineSound_mobile::Layers() {
    LayerList l;
    l.Add(engineIdle, &CarSoundDataAssets::idleClip);
    l.Add(lowOn, &CarSoundDataAssets::lowOnClip);
    l.Add(medOn, &CarSoundDataAssets::medOnClip);
    l.Add(highOn, &CarSoundDataAssets::highOnClip);
    l.Add(maxRPM, &CarSoundDataAssets::maxRPMClip, LayerKind::Limiter);
    l.Add(reversing, &CarSoundDataAssets::reversingClip, LayerKind::Reverse);
    return l;
}

void LayeredEngineSound_mobile::_OnUpdate() {
    if (isCameraNear) {
        clipsValue = RpmRatio();
        const float r = clipsValue, m = masterVolume(), pm = pitchMultiplier;
        const LayeredSoundConfig& c = Config();
        const CarSoundDataAssets& ext = c.exterior;
        auto band = [&](engine::Ref<engine::AudioSource>& src, const engine::AudioClipPtr& clip,
                        const engine::AnimationCurve& vol, const engine::AnimationCurve& pitch, int priority,
                        float divide = 1) {
            float audible = vol.Evaluate(r) * m;
            UpdateBand(src, clip, true, audible, audible / divide, pitch.Evaluate(r) * pm, priority);
        };
        band(engineIdle, ext.idleClip, c.idleVolCurve, c.idlePitchCurve, kIdlePriority);
        band(lowOn, ext.lowOnClip, c.lowVolCurve, c.lowPitchCurve, kLowPriority);
        band(medOn, ext.medOnClip, c.medVolCurve, c.medPitchCurve, kMedPriority);
        // Taken before UpdateLimiter runs, so the high layer reacts to the limiter one update
        // late.
        bool limiterLoud = maxRPM && maxRPM->volume() >= kLimiterLoud;
        band(highOn, ext.highOnClip, c.highVolCurve, c.highPitchCurve, kHighPriority,
             limiterLoud ? kHighUnderLimiter : 1.0f);
        UpdateLimiter(r, true);
        UpdateReverse(r, true);
    } else if (!alreadyDestroyed) {
        // Runs whatever destroyAudioSources says: a far car keeps no sources here.
        DropAllLayers();
        alreadyDestroyed = true;
    }
    KeepAlive();
}

void LayeredEngineSound_mobile::FixedUpdate() {
    float distance = 0;
    // Without a camera the last near or far state stands, and the two switches below are not
    // looked at.
    if (!CameraDistance(distance)) return;
    bool near = distance <= maxDistance;
    if (near && !isCameraNear) alreadyDestroyed = false;
    isCameraNear = near;
    if (!enableReverseGear) DropLayer(reversing);
    if (!useRPMLimit) DropLayer(maxRPM);
}
