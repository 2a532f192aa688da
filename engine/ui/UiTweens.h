#pragma once
// Tween shortcuts on UI elements, in the same style as TransformTweens.h: each targets
// the element it animates (so it dies with it, and DOKill(element) stops it) and reads
// its start value when it starts.
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

Tween DOAnchorPos(RectTransform* rt, Vector2 to, float duration);
Tween DOAnchorPosX(RectTransform* rt, float to, float duration);
Tween DOAnchorPosY(RectTransform* rt, float to, float duration);
Tween DOSizeDelta(RectTransform* rt, Vector2 to, float duration);
Tween DOPunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOShakeAnchorPos(RectTransform* rt, float duration, Vector2 strength, ShakeSettings settings = {});

Tween DOFade(CanvasGroup* group, float to, float duration);
// The graphic's colour alpha (images, texts).
Tween DOFade(Graphic* graphic, float to, float duration);
Tween DOColor(Graphic* graphic, Color to, float duration);
Tween DOFillAmount(Image* image, float to, float duration);
// Sets the slider's value (listeners hear every step).
Tween DOValue(Slider* slider, float to, float duration);
// Counts a whole number on a label from `from` to `to` ("{0}" in `format` stands for the
// number; empty: the number alone); the label shows `to` exactly at the end.
Tween DOCounter(Text* text, int from, int to, float duration, std::string format = {});

} // namespace engine
