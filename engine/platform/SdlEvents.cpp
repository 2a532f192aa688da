/*
 * Each event goes to the input module first; typed text and wheel turns then go on to the UI as
 * well.
 */
#include "engine/platform/SdlEvents.h"

#include "engine/core/Math.h"
#include "engine/input/InputSdl.h"
#include "engine/ui/EventSystem.h"

#include <string>

namespace engine::SdlEvents {

void Forward(const SDL_Event& e) {
    InputSdl::ProcessEvent(e);
    if (e.type == SDL_TEXTINPUT) {
        EventSystem::ProcessTextInput(std::string(e.text.text));
    } else if (e.type == SDL_MOUSEWHEEL) {
        // A flipped wheel reports reversed signs, so y = 1 becomes -1 here.
        float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        EventSystem::ProcessScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * dir);
    }
}

} // namespace engine::SdlEvents
