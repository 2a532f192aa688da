/*
 * Slides a shop panel in and out and keeps the garage's Race/Buy buttons in step with the selected
 * cell. OnShowShop stores the car and docks the panel; OnHideShop drops the selection and sends
 * the panel back to its recorded origin. That origin has to be read before the first slide, so
 * both directions ask for it first.
 */
#include "garage/UIShopBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/Itembase.h"
#include "foundation/data/UnlockType.h"
#include "garage/UIItemBase.h"
#include "garage/pupGarage.h"

using namespace engine;

void UIShopBase::Start() { RecordOrigin(); }

// Runs its body once. A shop opened before its Start records the resting place here, and the later
// Start then cannot overwrite it with a position from the middle of a slide.
void UIShopBase::RecordOrigin() {
    if (originRecorded_) return;
    originRecorded_ = true;
    if (GameObject* panel = parentObj.get()) originPosition = panel->transform()->localPosition();
}

void UIShopBase::OnDisable() { StopScroll(); }

void UIShopBase::StopScroll() {
    if (RectTransform* content = contentPanel.get()) TweenManager::KillTarget(content);
}

::pupGarage* UIShopBase::Garage() const { return pupGarage.get(); }

void UIShopBase::OnInit(::pupGarage* garage) { pupGarage = garage; }

void UIShopBase::OnResetItemsStatus(CarModel* car) {
    if (car) _carModel = car;
}

void UIShopBase::OnShop() {
    RecordOrigin();
    ::pupGarage* g = Garage();
    GameObject* panel = parentObj.get();
    Transform* anchor = g ? g->bottom.get() : nullptr;
    // Docks where the anchor is on screen, wherever the two sit in the hierarchy.
    if (panel && anchor) DOMoveY(panel->transform(), anchor->position().y, kSlideTime);
}

// The origin is a local position, so the way back tweens local y, while OnShop tweens world y to
// meet the anchor.
void UIShopBase::OnHideShop() {
    RecordOrigin();
    if (UIItemBase* cell = _currentItem.get()) cell->DeActive();
    _currentItem = nullptr;
    StopScroll();
    if (GameObject* panel = parentObj.get()) DOLocalMoveY(panel->transform(), originPosition.y, kSlideTime);
}

// The qualified call bypasses virtual dispatch, so a derived shop's OnHideShop does not run.
void UIShopBase::OnHideShopAfterRace() { UIShopBase::OnHideShop(); }

void UIShopBase::OnShowShop(CarModel* car) {
    OnResetItemsStatus(car);
    OnShop();
}

void UIShopBase::AutoScroll() {
    UIItemBase* cell = _currentItem.get();
    if (!cell) return;
    Helpers::BringChildIntoView(RectTransform::Of(cell->transform()), contentPanel.get(), viewport.get(),
                                scrollRect.get(), false, kScrollTime);
}

void UIShopBase::RefreshRaceOrBuy() {
    UIItemBase* cell = _currentItem.get();
    ::pupGarage* g = Garage();
    if (!cell || !g) return;
    // A cell without save data counts as not owned.
    g->UpdateUIRaceOrBuyBtn(cell->_saveData && cell->_saveData->isOwner, 0, false, UnlockType::Gold);
}

void UIShopBase::OnBuy() { RefreshRaceOrBuy(); }
void UIShopBase::OnGetItem() { RefreshRaceOrBuy(); }
