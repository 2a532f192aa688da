/*
 * Swaps the part shown on a car's mount: it checks that the template exists, removes the first
 * child and builds the new part in its place.
 */
#include "garage/CargarageItem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

engine::GameObject* CargarageItem::OnItemChanged(std::string_view itemTemplate) {
    if (itemTemplate.empty()) return nullptr;
    engine::Engine* engine = engine::Engine::Current();
    // Checked before the old item goes: a missing look must not leave the mount bare.
    if (!engine || !engine->HasTemplate(itemTemplate)) {
        engine::Log::Warning("[CargarageItem] no template '" + std::string(itemTemplate) + "'; '" +
                             gameObject()->name() + "' keeps its item");
        return nullptr;
    }
    if (transform()->childCount() > 0) engine::DestroyImmediate(transform()->GetChild(0)->gameObject());
    engine::GameObject* item = engine::Instantiate(itemTemplate, transform());
    // Puts the new item ahead of the mount's other children, since the next change removes
    // whatever is child 0.
    if (item) item->transform()->SetSiblingIndex(0);
    return item;
}
