#pragma once
// The settings and pause screen's layout (what editor-made UI data would hold): the two
// titles, the sound and music switches and sliders (handed to the sound and music
// services), the steering choice, and the race's Continue and Home or the garage's Save.
// The graphics row is added by the widget builders, at its place between the titles and
// the sound row. Main thread only.
namespace engine {
class Transform;
}
class pupSetting;

namespace SettingScreenBuilder {

// Builds the screen inactive under the UI canvas, its popup component wired.
pupSetting* Build(engine::Transform* canvas);

} // namespace SettingScreenBuilder
