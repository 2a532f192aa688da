#include "screens/UIFakePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void UIFakePlayer::FillData(const FakeInfor& data) {
    if (engine::Text* label = displayName.get()) label->SetText(data.aiPlayerName);
    // No flag pictures yet: the flag stays hidden rather than showing a blank square.
    if (engine::Image* flag = avatar.get()) flag->gameObject()->SetActive(false);
}

void UIFakePlayer::LateUpdate() {
    engine::Canvas* tag = canvas.get();
    engine::Camera* cam = engine::Camera::main();
    if (!tag || !cam) return;
    tag->transform()->SetRotation(cam->transform()->rotation());
}
