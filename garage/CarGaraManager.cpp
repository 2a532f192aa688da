/*
 * Puts a player's chosen looks on a car model: paint as a material on body and cabin, the other
 * items as names handed to mount components. Wire comes first and fills the references the change
 * methods read; each method checks its own, so a partly wired car is dressed as far as it can be.
 * LoadCarDataItems turns equipped ids into catalogue entries and feeds them to those same methods.
 * The plate label is made in Wire, coloured by OnPlateChange and filled by OnNumberChange.
 */
#include "garage/CarGaraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "content/CarAssembly.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/DataManager.h"
#include "garage/CarItemTemplates.h"
#include "garage/CargarageItem.h"
#include "garage/PlateNumberFacing.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace content;

namespace {

constexpr float kPlateOut = 0.05f;  // m behind the body's rear face

// The result points into the list itself, so it holds only while that list is unchanged. With
// duplicate ids the first entry wins.
template <typename Item>
const Item* FindById(const std::vector<Item>& list, int id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Item& i) { return i.itemId == id; });
    return it == list.end() ? nullptr : &*it;
}

// Reuses a component already on the mount, so wiring it again does not stack a second one. Null in
// gives null out.
CargarageItem* MountOf(Transform* t) {
    if (!t) return nullptr;
    CargarageItem* m = t->gameObject()->GetComponent<CargarageItem>();
    return m ? m : t->gameObject()->AddComponent<CargarageItem>();
}

// The plate number as a small world-space label just behind the plate's face.
Text* MakePlateText(Transform* carRoot, Transform* plateMount) {
    GameObject* o = GameObject::CreateWith<RectTransform>("PlateNumber", carRoot);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform* rt = canvas->rectTransform();
    rt->SetSizeDelta({50, 11});
    rt->SetLocalScale(Vector3(0.01f));  // 0.5 m x 0.11 m, the plate's face
    // A local position is relative to the parent: copying the mount's lines the label up when the
    // mount's parent shares the car root's frame.
    rt->SetLocalPosition(plateMount->localPosition() + Vector3(0.0f, 0.0f, -0.012f));
    GameObject* label = GameObject::CreateWith<RectTransform>("Number", rt);
    auto* lrt = RectTransform::Of(label->transform());
    lrt->SetAnchors({0, 0}, {1, 1});
    lrt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 9;
    text->alignment = TextAnchor::MiddleCenter;
    text->supportRichText = false;  // the player's own text: no markup
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->color = Color::black;
    o->AddComponent<PlateNumberFacing>()->label = text;
    return text;
}

} // namespace

void CarGaraManager::Wire(const CarParts& parts, float wheelRadius) {
    CarItemTemplates::Register();
    bodyRenderer = parts.body;
    bodyInRenderer = parts.cabin;
    if (parts.bodyKitMount) {
        // Hidden, not destroyed: Wire runs while a template is being built, and the
        // first kit put on the mount replaces it anyway.
        for (int i = 0; i < parts.bodyKitMount->childCount(); ++i)
            parts.bodyKitMount->GetChild(i)->gameObject()->SetActive(false);
        bodyKitParent = MountOf(parts.bodyKitMount);
    }
    // Emptied first, so mounts from an earlier Wire are not dressed along with the new ones.
    ListRim.clear();
    listWheels.clear();
    for (Transform* t : parts.rimMounts)
        if (t) ListRim.emplace_back(MountOf(t));
    for (Transform* t : parts.tyreMounts)
        if (t) listWheels.emplace_back(MountOf(t));
    // Item looks are made for the showroom's wheel size; other wheels scale them.
    float wheelScale = wheelRadius > 0.0f ? wheelRadius / CarItemTemplates::kWheelRadius : 1.0f;
    // A radius twice kWheelRadius gives scale 2; a radius of zero or less gives 1, so the looks
    // keep their own size.
    for (auto& m : ListRim) m->transform()->SetLocalScale(Vector3(wheelScale));
    for (auto& m : listWheels) m->transform()->SetLocalScale(Vector3(wheelScale));
    if (parts.plateMount) {
        // The assembly's plate sits flush with the body, inside the rear bumper; it
        // moves out onto the bumper's face so the plate and its number can be seen.
        parts.plateMount->SetLocalPosition(parts.plateMount->localPosition() + Vector3(0.0f, 0.0f, -kPlateOut));
    }
    plateParent = MountOf(parts.plateMount);
    // Must follow the shift above: the label copies the mount's position once, and made earlier it
    // would stay 5 cm further in than the plate.
    if (parts.plateMount && parts.root) TextPlate = MakePlateText(parts.root->transform(), parts.plateMount);
    shadowFake = parts.shadow;
}

void CarGaraManager::LoadCarDataItems(CarModel* _carModel, bool _isRace) {
    if (!_carModel) return;
    DataManager* dm = DataManager::Instance();
    if (!dm) {
        Log::Warning("[CarGaraManager] no data hub; '" + gameObject()->name() + "' keeps its template look");
        return;
    }
    if (_carModel->currentBodykitIndex > 0) {
        if (const SpoilerModel* kit = FindById(dm->bodyKitList.listBody, _carModel->currentBodykitIndex))
            OnBodyKitChanged(kit->bodyKit);
    }
    if (const ColorModel* color = FindById(dm->colorDatas.listColor, _carModel->currentColorIndex))
        OnCorlorChanged(_isRace ? color->materialOnRace : color->materialList1);
    if (const RimModel* rim = FindById(dm->rimList.listRims, _carModel->currentRimIndex)) OnRimChange(rim->rim);
    if (const TireModel* tyre = FindById(dm->wheelList.listWheels, _carModel->currentWheelIndex))
        OnWheelChange(tyre->wheel);
    if (const PlateModel* plate = FindById(dm->plateList.listPlate, _carModel->currentPlateIndex)) OnPlateChange(plate);
    // The number belongs to the player, not the car, so it is applied even when no plate matched.
    OnNumberChange(dm->_gameData.plateNumberString);
}

// The coat and the shadow flag are written into the material passed in, so every holder of that
// pointer sees them. A fresnel already above zero is kept. Without an outer body the cabin is not
// painted either.
void CarGaraManager::OnCorlorChanged(const MaterialPtr& _color) {
    MeshRenderer* body = bodyRenderer.get();
    if (!body || !_color) return;
    // Every paint a car wears is clear-coated; the catalogue gives only its gloss.
    if (_color->fresnel <= 0.0f) _color->fresnel = kPaintCoat;
    _color->castShadows = true;
    body->SetMaterial(kPaintSlot, _color);
    if (MeshRenderer* inner = bodyInRenderer.get()) inner->SetMaterial(kPaintSlot, _color);
}

// An empty name keeps the kit already worn; it does not take it off.
void CarGaraManager::OnBodyKitChanged(std::string_view _newBody) {
    if (CargarageItem* mount = bodyKitParent.get(); mount && !_newBody.empty()) mount->OnItemChanged(_newBody);
}

// Every rim mount gets the same name, so the wheels match; a mount that no longer exists is
// skipped.
void CarGaraManager::OnRimChange(std::string_view _newRim) {
    if (_newRim.empty()) return;
    for (auto& m : ListRim)
        if (CargarageItem* mount = m.get()) mount->OnItemChanged(_newRim);
}

void CarGaraManager::OnWheelChange(std::string_view _newWheel) {
    if (_newWheel.empty()) return;
    for (auto& m : listWheels)
        if (CargarageItem* mount = m.get()) mount->OnItemChanged(_newWheel);
}

void CarGaraManager::OnPlateChange(const PlateModel* _newPlate) {
    CargarageItem* mount = plateParent.get();
    if (!_newPlate || !mount) return;
    mount->OnItemChanged(_newPlate->prefab);
    if (Text* text = TextPlate.get()) {
        // Through 8 bits per channel, as the plate text keeps its colour.
        auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
        // A channel of 0.5 becomes 127.5, rounds to 128 and ends as about 0.502. Alpha is fixed at
        // 1, whatever the catalogue holds.
        const Color& c = _newPlate->colorOfNumber;
        text->color = Color(q(c.r), q(c.g), q(c.b), 1.0f);
    }
}

void CarGaraManager::OnNumberChange(std::string_view _newNumber) {
    Text* text = TextPlate.get();
    // An empty number leaves the text shown before.
    if (_newNumber.empty() || !text) return;
    // "ABCDEFG" is shown as "ABCDEF".
    text->SetText(utf8::Prefix(_newNumber, kPlateNumberLength));
}
