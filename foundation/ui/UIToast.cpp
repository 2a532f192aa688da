#include "foundation/ui/UIToast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIManager.h"
#include "vehicle/audio/SoundManager.h"

using namespace engine;

namespace {
// A 2D one-shot through the sound service: spatial blend 0, so distances do not matter.
void Play2D(const AudioClipPtr& clip) {
    if (clip) SoundManager::PlayClip(clip, false, Vector3(0.0f), 100, 1, 0);
}
} // namespace

UIToast* UIToast::Instance() {
    if (!instance_) {
        auto all = FindObjectsOfType<UIToast>(true);
        if (!all.empty()) instance_ = all.back();
    }
    return instance_.get();
}

void UIToast::Awake() {
    popupBase::Awake();
    instance_ = this;
}

void UIToast::StopAutoHide() {
    // The countdown runs on whichever of the two owners was up when it started.
    if (UIManager* ui = UIManager::Instance()) ui->StopSequence(autoHide_);
    StopSequence(autoHide_);
    autoHide_ = {};
}

void UIToast::OnDestroy() {
    StopAutoHide();
    if (instance_.get() == this) instance_ = nullptr;
}

void UIToast::Toast(const std::string& _message, bool _positive, ToastType type, bool _disableTouch, bool _autoHide,
                    float durationAutoHide, SpritePtr _icon) {
    Log::Info(std::string("[UIToast] ") + ToString(type) + ": " + _message);
    // Only this toast's own countdown goes; other sequences on the UI manager keep running.
    StopAutoHide();

    if (Image* i = icon.get(); i && _icon) i->sprite = _icon;
    if (Text* t = message.get()) t->SetText(_message);
    if (GameObject* blocker = disableTouch.get()) blocker->SetActive(_disableTouch);
    if (Image* bg = backGround.get()) bg->color = _positive ? colorPositve : colorNegative;

    unsigned serial = ++toastSerial_;
    Ref<UIToast> self(this);
    Show(nullptr, [self, serial, type] {
        // A toast replaced before its entry ended has no sound of its own.
        if (UIToast* t = self.get(); t && t->toastSerial_ == serial) t->PlaySound(type);
    });

    elapsedTime = durationAutoHide;
    if (!_autoHide) return;
    // On the UI manager, as every screen's toast shares it; on the toast itself without one.
    if (UIManager* ui = UIManager::Instance(); ui && ui->gameObject()->activeInHierarchy())
        autoHide_ = ui->StartSequence(AutoHide(elapsedTime));
    else
        autoHide_ = StartSequence(AutoHide(elapsedTime));
}

Sequence UIToast::AutoHide(float seconds) {
    // A member coroutine: the toast is reached through a weak reference after the wait.
    Ref<UIToast> self(this);
    co_await Wait(seconds);
    if (UIToast* t = self.get()) t->Hide();
}

void UIToast::PlaySound(ToastType type) {
    switch (type) {
    case ToastType::MuteSound: break;
    case ToastType::Error:
        Play2D(soundError);
        Device::Vibrate(kErrorVibrationMs);
        break;
    case ToastType::Notice:
    default: Play2D(soundNotice); break;
    }
}
