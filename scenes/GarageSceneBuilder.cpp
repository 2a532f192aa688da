#include "scenes/GarageSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CarAssembly.h"
#include "engine/render/CarMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

using namespace engine;

// The showroom itself (car choice, poses, dressing) comes with the garage; until then the
// stage shows a car on a turntable floor under studio light.
void BuildGarageScene(Scene) {
    RenderSettings::skybox = Material::CreateSky("GarageSky", Color(0.10f, 0.11f, 0.15f), Color(0.20f, 0.21f, 0.26f),
                                                 Color(0.08f, 0.08f, 0.10f));
    RenderSettings::fog = false;
    RenderSettings::ambientLight = Color(0.45f, 0.46f, 0.52f);
    Shader::SetGlobalInt("_UseCurved", -1);

    GameObject* sun = GameObject::Create("KeyLight");
    sun->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    RenderSettings::SetSun(light);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 40.0f;
    cam->transform()->SetPosition(Vector3(4.5f, 2.2f, -6.5f));
    cam->transform()->LookAt(Vector3(0, 0.6f, 0));

    MeshBuilder floor("Turntable");
    floor.Plane(Vector3(0, 0, 0), 12.0f, 12.0f, Vector4(0, 0, 1, 1), 1, 1);
    GameObject* f = GameObject::Create("Floor");
    auto* fr = f->AddComponent<MeshRenderer>();
    fr->SetMesh(floor.Build());
    fr->SetMaterial("main", Material::Create("Floor", Color(0.22f, 0.23f, 0.27f)));

    static const CarShape shape;
    static const CarMeshSet meshes = CarMeshes::Build(shape);
    CarParts car = CarAssembly::Build(shape, meshes, CarLook::WithPaint(Color(0.85f, 0.08f, 0.06f)), "ShowroomCar");
    car.root->transform()->SetEulerAngles(Vector3(0, 30, 0));
}
