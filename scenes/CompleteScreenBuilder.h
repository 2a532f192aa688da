#pragma once
// Scene data of the race-complete screen, built in code in the 1920x1080 reference
// space: the result panel with its reward lines, title, headline, buttons and level
// panel, and the gift box over it. Built inactive; UIManager shows it.
namespace engine {
class Transform;
}
class UIManager;
class pupComplete;

namespace CompleteScreenBuilder {

// The screen under `canvas`, assigned to ui->Complete.
pupComplete* Build(UIManager* ui, engine::Transform* canvas);

} // namespace CompleteScreenBuilder
