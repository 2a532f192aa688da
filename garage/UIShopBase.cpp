#include "garage/UIShopBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void UIShopBase::OnInit(pupGarage*) {}
void UIShopBase::OnResetItemsStatus(CarModel*) {}
void UIShopBase::OnShop() { gameObject()->SetActive(true); }
void UIShopBase::OnHideShop() { gameObject()->SetActive(false); }
void UIShopBase::OnHideShopAfterRace() { gameObject()->SetActive(false); }
void UIShopBase::OnBuy() { engine::Log::Info("[UIShopBase] " + shopName + ": no items on sale yet"); }
