#pragma once
// The event screen (ladder, information panel, car picker, loss lock) and the event
// result screen with its two rows, built on the main canvas in the 1920x1080 layout.
namespace engine {
class Transform;
}
class UIManager;

namespace EventScreenBuilder {

void Build(UIManager* ui, engine::Transform* canvas);

} // namespace EventScreenBuilder
