#pragma once
// Scene data of the daily loop's popups on the main canvas: the daily-reward list with
// its tile template and the lucky wheel with its sectors, pointer, counters and win
// card, laid out in the 1920x1080 reference space and built inactive.
namespace engine {
class Transform;
}
class UIManager;

namespace DailyScreenBuilder {

// Both popups under `canvas`, assigned to `ui`'s fields.
void Build(UIManager* ui, engine::Transform* canvas);

} // namespace DailyScreenBuilder
