#pragma once
// Scene data of the first-run popups on the main canvas (language and age) and of the
// rate popup, laid out in the 1920x1080 reference space and built inactive.
namespace engine {
class Transform;
}
class UIManager;

namespace FirstRunScreenBuilder {

// The language and age popups under `canvas`, assigned to `ui`'s fields.
void Build(UIManager* ui, engine::Transform* canvas);
// The rate popup; built with the popups that open over the garage and the screens.
void BuildRate(UIManager* ui, engine::Transform* canvas);

} // namespace FirstRunScreenBuilder
