/*
 * Turns the first touch into a UI click sound and a record of where that touch began. Start takes
 * the cooldown from the click clip's length; Click raises isClick and starts a sequence that
 * lowers it after that time.
 */
#include "vehicle/audio/InputReceiveManager.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "foundation/ui/UIManager.h"
#include "vehicle/audio/SoundFX.h"

void InputReceiveManager::Start() {
    if (!uiManager) uiManager = UIManager::Instance() ? UIManager::Instance() : engine::FindObjectOfType<UIManager>(true);
    if (!soundFX) soundFX = SoundFX::Instance() ? SoundFX::Instance() : engine::FindObjectOfType<SoundFX>(true);
    isClick = false;
    SoundFX* fx = soundFX.get();
    clickTime = fx && fx->click ? fx->click->length() : kDefaultClickTime;
}

void InputReceiveManager::Update() {
    UIManager* ui = uiManager.get();
    if ((ui && ui->isRace()) || engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    // Only the landing of a touch counts, so isOverUI keeps its value while the finger drags or
    // lifts.
    if (touch.phase != engine::TouchPhase::Began) return;
    if (engine::EventSystem::IsPointerOverUI(touch.position)) {
        isOverUI = true;
        Click();
    } else {
        isOverUI = false;
    }
}

void InputReceiveManager::Click() {
    if (isClick) return;
    isClick = true;
    if (SoundFX* fx = SoundFX::Instance()) fx->ClickSnd(engine::Vector3(0.0f), 20);
    StartSequence(DoClickCooldown(clickTime));
}

engine::Sequence InputReceiveManager::DoClickCooldown(float seconds) {
    co_await engine::Wait(seconds);
    isClick = false;
}
