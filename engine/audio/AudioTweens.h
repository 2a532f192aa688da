#pragma once
// Tween shortcuts on an AudioSource: fade its volume or glide its pitch. They target the
// source, so they die with it and DOKill(source) stops them; they read the start value
// when they start. Scaled time unless SetUpdate says otherwise.
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

namespace engine {

Tween DOFade(AudioSource* source, float to, float duration);
Tween DOPitch(AudioSource* source, float to, float duration);

} // namespace engine
