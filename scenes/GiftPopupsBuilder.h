#pragma once
// The gift popup and the rent-a-car popup (what editor-made UI data would hold): dialogs
// over whatever screen is up, in the 1920x1080 reference space. Main thread only.
namespace engine {
class Transform;
}
class UIManager;

namespace GiftPopupsBuilder {

// Builds both popups inactive under the UI canvas and registers them with the manager.
void Build(UIManager* ui, engine::Transform* canvas);

} // namespace GiftPopupsBuilder
