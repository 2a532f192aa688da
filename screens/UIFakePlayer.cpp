/*
 * Hides the rival's name tag until FillData supplies a name and flag, then keeps it turned with
 * the main camera.
 */
#include "screens/UIFakePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Utils.h"

void UIFakePlayer::Awake() { gameObject()->SetActive(false); }

void UIFakePlayer::FillData(const FakeInfor& data) {
    if (engine::Image* flag = avatar.get()) {
        flag->sprite = data.aiPlayerFlag;
        // Without a flag picture the image is hidden, not left showing an earlier one.
        flag->gameObject()->SetActive(data.aiPlayerFlag != nullptr);
    }
    if (engine::Text* label = displayName.get()) label->SetText(Utils::ToUpper(data.aiPlayerName));
    gameObject()->SetActive(true);
}

void UIFakePlayer::LateUpdate() {
    engine::Canvas* tag = canvas.get();
    engine::Camera* cam = engine::Camera::main();
    if (!tag || !cam) return;
    // Copying the camera's rotation keeps the tag parallel to the view, wherever it stands on the
    // screen.
    tag->transform()->SetRotation(cam->transform()->rotation());
}
