#pragma once
// The one-line message every screen uses. Toast writes the text, colours the background
// by good or bad news, optionally blocks touches, shows the popup, plays the sound of its
// type once the popup is in (an error also vibrates) and, when asked, hides it again
// after the given time of game time. A new toast replaces the one on screen and restarts
// the countdown; the toast cancels only its own countdown. The toast created last is
// Instance(). Missing parts are skipped. Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "foundation/ui/ToastType.h"
#include "foundation/ui/popupBase.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

class UIToast : public popupBase {
public:
    static constexpr int kErrorVibrationMs = 200;

    // The one created last. A screen built hidden has not woken yet, so until it has
    // been shown once it is looked up among the inactive objects.
    static UIToast* Instance();
    void Awake() override;
    void OnDestroy() override;

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::GameObject> disableTouch;  // blocks touches while active
    engine::AudioClipPtr soundNotice;
    engine::AudioClipPtr soundError;
    engine::Ref<engine::Image> backGround;
    engine::Color colorPositve = engine::Color(0.16f, 0.62f, 0.30f, 0.95f);
    engine::Color colorNegative = engine::Color(0.78f, 0.16f, 0.14f, 0.95f);
    float elapsedTime = 0;  // s until the auto-hide

    // `_icon` replaces the icon's picture when both exist.
    void Toast(const std::string& _message, bool _positive = true, ToastType type = ToastType::Notice,
               bool _disableTouch = false, bool _autoHide = true, float durationAutoHide = 3,
               engine::SpritePtr _icon = nullptr);

private:
    void PlaySound(ToastType type);
    void StopAutoHide();
    engine::Sequence AutoHide(float seconds);

    engine::SequenceHandle autoHide_;
    unsigned toastSerial_ = 0;
    static inline engine::Ref<UIToast> instance_;
};
