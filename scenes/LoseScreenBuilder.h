#pragma once
// The lose screen's layout (what editor-made UI data would hold): the title, the offer
// button with its three pictures, its line and its ad mark, and Home and Replay, over a
// dimmed race. Main thread only.
namespace engine {
class Transform;
}
class pupFail;

namespace LoseScreenBuilder {

// Builds the screen inactive under the UI canvas, its popup component wired.
pupFail* Build(engine::Transform* canvas);

} // namespace LoseScreenBuilder
