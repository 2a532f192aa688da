#pragma once
// The race set-up screen's layout (what editor-made UI data would hold): Back, the mode
// choice with its scrolling row of mode and coming-soon tiles (locks, lines, the duel's
// gold mark), and the theme choice with its four sky tiles and the one-way and two-way
// buttons with their marker. Main thread only.
namespace engine {
class Transform;
}
class UISelectLevel;

namespace SelectLevelScreenBuilder {

// Builds the screen inactive under the UI canvas, its popup components wired.
UISelectLevel* Build(engine::Transform* canvas);

} // namespace SelectLevelScreenBuilder
