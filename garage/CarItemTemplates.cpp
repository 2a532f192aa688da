/*
 * Builds the meshes and materials of the rims, tyres, body kits and plates, and offers each item
 * to the engine as a numbered template. Everything built lives in one shared set, made on first
 * use. Register stores small factories that hold only an index and look into that set when they
 * run. MainColor reads the same materials, so a picture of an item matches its colour on the car.
 */
#include "garage/CarItemTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "content/CarMeshes.h"
#include "engine/render/MeshRenderer.h"

#include <array>
#include <cstdio>
#include <string>

using namespace engine;
using namespace content;

namespace CarItemTemplates {
namespace {

// Numbers are one-based and padded to two digits, so Name("Rim", 3) gives "Rim_03". Registration
// and lookup both go through here, so their names cannot drift apart.
std::string Name(const char* kind, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d", kind, i);
    return buf;
}

MaterialPtr Shiny(const char* name, Color c, float gloss) {
    auto m = Material::Create(name, c);
    m->glossiness = gloss;
    return m;
}

struct Looks {
    std::array<MaterialPtr, kRims> rims;
    std::array<MaterialPtr, kTyres> tyres;
    std::array<MaterialPtr, kBodyKits> kits;
    std::array<MaterialPtr, kPlates> plates;
    MaterialPtr kitTrim;
    std::array<MeshPtr, kTyres> tyreMeshes;
    std::array<MeshPtr, kBodyKits> kitMeshes;
    MeshPtr rim, plate;

    Looks() {
        const Color rimColors[kRims] = {{0.78f, 0.79f, 0.82f}, {0.12f, 0.12f, 0.13f}, {0.85f, 0.68f, 0.22f},
                                        {0.55f, 0.33f, 0.18f}, {0.80f, 0.10f, 0.08f}, {0.12f, 0.35f, 0.85f},
                                        {0.95f, 0.95f, 0.95f}, {0.32f, 0.34f, 0.37f}};
        for (int i = 0; i < kRims; ++i) rims[i] = Shiny("Rim", rimColors[i], 0.85f);
        for (int i = 0; i < kTyres; ++i) {
            // The grey climbs from 0.04 for the first tyre to 0.04 + 0.012 * 7 = 0.124 for the
            // eighth, with blue a tenth higher.
            float g = 0.04f + 0.012f * static_cast<float>(i);
            tyres[i] = Shiny("Tyre", Color(g, g, g * 1.1f), 0.05f);
            // Later tyres are wider (sport tyres), all narrower than the rim's face so that
            // the rim always shows.
            tyreMeshes[i] = CarMeshes::Tyre(kWheelRadius, 0.22f + 0.007f * static_cast<float>(i));
        }
        const Color kitColors[kBodyKits] = {{0.08f, 0.08f, 0.09f}, {0.92f, 0.92f, 0.92f}, {0.85f, 0.1f, 0.08f},
                                            {0.95f, 0.72f, 0.1f}, {0.1f, 0.5f, 0.95f}, {0.2f, 0.22f, 0.24f}};
        for (int i = 0; i < kBodyKits; ++i) {
            kits[i] = Shiny("BodyKit", kitColors[i], 0.6f);
            CarShape s;
            // The first kit's wing is set to 1.6 and the sixth to 1.6 + 0.08 * 5 = 2.0.
            s.width = 1.6f + 0.08f * static_cast<float>(i);  // wider wings for the later kits
            kitMeshes[i] = CarMeshes::Spoiler(s);
        }
        kitTrim = Shiny("BodyKitTrim", Color(0.07f, 0.07f, 0.08f), 0.3f);
        const Color plateColors[kPlates] = {{0.95f, 0.95f, 0.90f}, {0.98f, 0.84f, 0.15f}, {0.10f, 0.12f, 0.14f},
                                            {0.20f, 0.45f, 0.85f}, {0.85f, 0.15f, 0.15f}, {0.25f, 0.70f, 0.35f}};
        for (int i = 0; i < kPlates; ++i) plates[i] = Shiny("Plate", plateColors[i], 0.3f);
        // The widest tyre is 0.22 + 0.007 * 7 = 0.269, only just under this 0.27. More tyres or a
        // larger step need a wider rim.
        rim = CarMeshes::Rim(kWheelRadius, 0.27f);
        plate = CarMeshes::Plate();
    }
};

const Looks& Shared() {
    static const Looks looks;
    return looks;
}

GameObject* Item(const std::string& name, Transform* parent, const MeshPtr& mesh, MeshRenderer::SlotMaterials slots) {
    GameObject* o = GameObject::Create(name, parent);
    MeshRenderer::AddTo(o, mesh, slots);
    return o;
}

} // namespace

// Finds the item by building each candidate name and comparing. "Rim_03" matches at i = 2 and
// returns the colour of rims[2]; a body kit answers with its paint, not its trim. It works before
// Register has run, since Shared() builds the set on demand.
Color MainColor(std::string_view templateName) {
    const Looks& looks = Shared();
    auto pick = [&](const char* kind, const auto& list) -> const MaterialPtr* {
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (templateName == Name(kind, i + 1)) return &list[static_cast<size_t>(i)];
        return nullptr;
    };
    for (const MaterialPtr* m : {pick("Rim", looks.rims), pick("Tire", looks.tyres), pick("BodyKit", looks.kits),
                                 pick("Plate", looks.plates)})
        if (m && *m) return (*m)->color;
    return Color::white;
}

void Register() {
    Engine* engine = Engine::Current();
    // The first rim's name stands for the whole set, so a repeated call on one engine stops here,
    // while a new engine is filled again from the same looks.
    if (!engine || engine->HasTemplate(Name("Rim", 1))) return;
    // The index is captured by value because the factories run after the loop has ended.
    for (int i = 0; i < kRims; ++i)
        engine->RegisterTemplate(Name("Rim", i + 1), [i](Transform* parent) {
            return Item(Name("Rim", i + 1), parent, Shared().rim, {{"rim", Shared().rims[i]}});
        });
    for (int i = 0; i < kTyres; ++i)
        engine->RegisterTemplate(Name("Tire", i + 1), [i](Transform* parent) {
            return Item(Name("Tire", i + 1), parent, Shared().tyreMeshes[i], {{"tyre", Shared().tyres[i]}});
        });
    for (int i = 0; i < kBodyKits; ++i)
        engine->RegisterTemplate(Name("BodyKit", i + 1), [i](Transform* parent) {
            return Item(Name("BodyKit", i + 1), parent, Shared().kitMeshes[i],
                        {{"paint", Shared().kits[i]}, {"trim", Shared().kitTrim}});
        });
    for (int i = 0; i < kPlates; ++i)
        engine->RegisterTemplate(Name("Plate", i + 1), [i](Transform* parent) {
            return Item(Name("Plate", i + 1), parent, Shared().plate, {{"plate", Shared().plates[i]}});
        });
}

} // namespace CarItemTemplates
