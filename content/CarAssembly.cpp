/*
 * Assembles a car as a tree of objects from ready-made meshes and a set of materials. A CarLook
 * pairs one paint with the shared materials for the rest, and Build hangs the parts under a new
 * root, working out the mount positions from the same CarShape the meshes were made from. Shape
 * and mesh set must therefore match, or the wheels, spoiler and plate will sit off the body. The
 * returned CarParts only points into the tree.
 */
#include "content/CarAssembly.h"

#include "content/CarBodyLoft.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

using namespace engine;

namespace content {
namespace {

// Materials common to all cars built through WithPaint. Changing one at run time changes it on
// each of those cars at once.
struct SharedLook {
    MaterialPtr glass, trim, lights, tailLights, tyre, rim, plate, shadow;
    SharedLook() {
        // Tinted glass: a flat pane would mirror the sun whole with a tight highlight, so
        // it shows the sky at its edges instead.
        glass = Material::Create("CarGlass", Color(0.09f, 0.13f, 0.19f));
        glass->glossiness = 0.3f;
        glass->fresnel = 0.9f;
        glass->castShadows = true;
        trim = Material::Create("CarTrim", Color(0.07f, 0.07f, 0.08f));
        trim->castShadows = true;
        // Both lamp materials are unlit, so they keep their full colour in shade and at night.
        lights = Material::Create("CarLights", Color(1.0f, 1.0f, 0.92f), ShaderKind::Unlit);
        tailLights = Material::Create("CarTailLights", Color(0.85f, 0.05f, 0.05f), ShaderKind::Unlit);
        tyre = Material::Create("CarTyre", Color(0.05f, 0.05f, 0.05f));
        tyre->glossiness = 0.05f;
        rim = Material::Create("CarRim", Color(0.75f, 0.76f, 0.8f));
        rim->glossiness = 0.8f;
        plate = Material::Create("CarPlate", Color(0.95f, 0.95f, 0.9f));
        shadow = Material::Create("CarShadow", Color(0.0f, 0.0f, 0.0f, 0.55f), ShaderKind::Unlit);
        // Transparent mode is what lets the 0.55 alpha blend with the road. The patch takes its
        // texture from the default particle material.
        shadow->renderMode = RenderMode::Transparent;
        shadow->mainTexture = ParticleSystem::DefaultMaterial()->mainTexture;
    }
};

// Built on the first call and kept until the program ends, so the first look made pays for
// creating the materials.
const SharedLook& Shared() {
    static const SharedLook s;
    return s;
}

MeshRenderer* Part(const std::string& name, Transform* parent, const MeshPtr& mesh,
                   MeshRenderer::SlotMaterials slots, const Vector3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    return MeshRenderer::AddTo(o, mesh, slots);
}

// An empty object without a renderer. Moving or turning it carries whatever hangs below.
Transform* Mount(const std::string& name, Transform* parent, const Vector3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    return o->transform();
}

} // namespace

// Each call makes a new paint material, even for a colour used before. Cars meant to batch
// together should reuse one CarLook.
CarLook CarLook::WithPaint(const Color& paint) {
    auto m = Material::Create("CarPaint", paint);
    m->glossiness = 0.75f;
    m->fresnel = 0.6f;
    m->castShadows = true;
    return WithPaint(std::move(m));
}

CarLook CarLook::WithPaint(MaterialPtr paint) {
    const SharedLook& s = Shared();
    // The values are matched to CarLook's fields by position. They all have the same type, so a
    // swapped pair would still compile and put the wrong material on a part.
    return CarLook{std::move(paint), s.glass, s.trim, s.lights, s.tailLights, s.tyre, s.rim, s.plate, s.shadow};
}

CarParts CarAssembly::Build(const CarShape& s, const CarMeshSet& m, const CarLook& look, std::string name,
                            Transform* parent) {
    CarParts p;
    p.root = GameObject::Create(std::move(name), parent);
    Transform* root = p.root->transform();
    // The nose points along +z, so this lies 0.25 m ahead of the tail: -1.725 for a 3.95 m car.
    // The mount takes the body's top height there, less 0.04 so the spoiler sinks in slightly and
    // shows no gap.
    float kitZ = -s.length * 0.5f + 0.25f;
    p.body = Part("Body", root, m.body,
                  {{"paint", look.paint}, {"trim", look.trim}, {"lights", look.lights}, {"taillights", look.tailLights}},
                  Vector3(0.0f));
    p.cabin = Part("Cabin", root, m.cabin, {{"paint", look.paint}, {"glass", look.glass}}, Vector3(0.0f));
    p.bodyKitMount = Mount("BodyKit", root, Vector3(0, CarBodyLoft::TopAt(s, kitZ) - 0.04f, kitZ));
    Part("Spoiler", p.bodyKitMount, m.spoiler, {{"paint", look.paint}, {"trim", look.trim}}, Vector3(0.0f));
    // Plate height follows the body until 0.42 m above the clearance: a 0.60 body gives 0.33,
    // while a 1.05 body would give 0.58 and is capped. It stands 0.05 behind the tail to stay
    // clear of the bodywork.
    p.plateMount = Mount("Plate", root, Vector3(0, s.groundClearance + std::min(0.42f, 0.55f * s.bodyHeight), -s.length * 0.5f - 0.05f));
    Part("PlateMesh", p.plateMount, m.plate, {{"plate", look.plate}}, Vector3(0.0f));
    const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    for (int i = 0; i < 4; ++i) {
        // Even indices are left and the first two are front, matching the names above and the
        // order in CarParts. With a 2.45 wheelbase, index 2 lands at x -track, z -1.225. The
        // height equals the wheel radius, so tyres touch y 0.
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * s.track();
        float z = (i < 2 ? 1.0f : -1.0f) * s.wheelbase * 0.5f;
        p.wheels[i] = Mount(names[i], root, Vector3(x, s.wheelRadius, z));
        // Left wheels turn round so their rims face outwards too.
        if (x < 0) p.wheels[i]->SetLocalEulerAngles(Vector3(0, 180, 0));
        // Tyre and rim hang from separate mounts under one wheel, so they spin together but can be
        // replaced apart. A left wheel's half turn also reverses its own x axis, which code that
        // spins the wheels has to allow for.
        p.tyreMounts[i] = Mount("TyreMount", p.wheels[i], Vector3(0.0f));
        Part("Tyre", p.tyreMounts[i], m.tyre, {{"tyre", look.tyre}}, Vector3(0.0f));
        p.rimMounts[i] = Mount("RimMount", p.wheels[i], Vector3(0.0f));
        Part("Rim", p.rimMounts[i], m.rim, {{"rim", look.rim}}, Vector3(0.0f));
    }
    p.shadow = Part("Shadow", root, m.shadow, {{"main", look.shadow}}, Vector3(0.0f))->transform();
    return p;
}

} // namespace content
