/*
 * Drives a native-ad panel whose behaviour is chosen by nativeName. A Native_Banner panel becomes
 * active once its ad has loaded, while a Native_Inter panel turns a spinner until then and later
 * closes through Hide. Default matches neither branch, so load and close events leave it alone. In
 * debug mode the headline's corners are measured and then drawn as an outline.
 */
#include "services/ads/AdmobNativeUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Pelko {

void AdmobNativeUI::Update() {
    if (nativeName != NativeUIName::Native_Inter || !loadingNativeInter) return;
    if (engine::Transform* t = adLoading.get()) t->Rotate(t->forward(), rotateSpeed * engine::Time::deltaTime(), engine::Transform::Space::World);
}

void AdmobNativeUI::OnNativeLoaded() {
    if (nativeName == NativeUIName::Native_Banner) {
        if (isDebug) {
            // DrawBox reads the four corners that CalcPositons stores, so the measuring comes
            // first.
            CalcPositons();
            DrawBox();
        }
        gameObject()->SetActive(true);
    } else if (nativeName == NativeUIName::Native_Inter) {
        loadingNativeInter = false;
        if (engine::Transform* t = adLoading.get()) t->gameObject()->SetActive(false);
    }
}

void AdmobNativeUI::OnNativeClose() {
    if (nativeName != NativeUIName::Native_Inter) return;
    // The callback may outlive the panel, so it holds a handle and checks it. OnInterSuccess is a
    // member of the panel and has to run before the object is destroyed.
    engine::Ref<AdmobNativeUI> self(this);
    Hide([self] {
        AdmobNativeUI* p = self.get();
        if (!p) return;
        if (p->OnInterSuccess) p->OnInterSuccess();
        engine::Destroy(p->gameObject());
    });
}

engine::Sequence AdmobNativeUI::ShowCloseButton() {
    if (engine::Text* t = txtClose.get()) t->SetText(std::to_string(totalCountDown));
    // This leading second adds to the loop: with totalCountDown 5 the text shows 5 for two
    // seconds, then 4 to 1 for one each, and X after six.
    co_await engine::WaitRealtime(1);
    if (engine::Button* b = btnClose.get()) b->SetInteractable(false);
    for (int i = totalCountDown; i > 0; --i) {
        if (engine::Text* t = txtClose.get()) t->SetText(std::to_string(i));
        co_await engine::WaitRealtime(1);
    }
    if (engine::Text* t = txtClose.get()) t->SetText("X");
    if (engine::Button* b = btnClose.get()) b->SetInteractable(true);
}

void AdmobNativeUI::CalcPositons() {
    engine::Text* headline = adHeadline.get();
    auto* rect = headline ? engine::RectTransform::Of(headline->transform()) : nullptr;
    if (!rect) return;
    auto corners = rect->GetWorldCorners();  // bottom left, top left, top right, bottom right
    // Centre and half size come from two opposite corners: (0, 0) and (4, 2) give centre (2, 1)
    // and half size (2, 1), so the top right is (4, 2). All four points take the centre's z.
    engine::Vector3 c = (corners[0] + corners[2]) * 0.5f;
    engine::Vector3 e = (corners[2] - corners[0]) * 0.5f;
    V3TopLeft = {c.x - e.x, c.y + e.y, c.z};
    V3TopRight = {c.x + e.x, c.y + e.y, c.z};
    V3BottomLeft = {c.x - e.x, c.y - e.y, c.z};
    V3BottomRight = {c.x + e.x, c.y - e.y, c.z};
    if (isDebug) {
        auto text = [](const engine::Vector3& v) {
            return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
        };
        engine::Log::Debug("===== " + text(V3TopLeft) + " " + text(V3TopRight) + " " + text(V3BottomLeft) + " " +
                           text(V3BottomRight));
    }
}

void AdmobNativeUI::DrawBox() {
    engine::Transform* child = transform()->Find(colliderName);
    engine::GameObject* box = child ? child->gameObject() : nullptr;
    if (!box) {
        box = engine::GameObject::Create(colliderName, transform());
        box->SetLayer(kUILayer);
    }
    // An existing child and line are reused, so a repeated call moves the outline instead of
    // adding another.
    auto* line = box->GetComponent<engine::LineRenderer>();
    if (!line) line = box->AddComponent<engine::LineRenderer>();
    line->startWidth = line->endWidth = 0.02f;
    line->startColor = line->endColor = color;
    line->loop = true;
    // The points go round the edge in order, and loop joins the last to the first; another order
    // would cross the box.
    const engine::Vector3 points[] = {V3TopLeft, V3TopRight, V3BottomRight, V3BottomLeft};
    line->SetPositions(points);
}

} // namespace Pelko
