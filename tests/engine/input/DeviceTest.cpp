#include "InputTestSupport.h"

#include "engine/core/Log.h"

namespace engine::test {
namespace {

using Devices = InputTest;

SDL_Event PadAdded(int deviceIndex) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = deviceIndex;
    return e;
}

TEST_F(Devices, PadThatCannotBeOpenedIsLoggedAndIgnored) {
    Input::Start();
    if (SDL_NumJoysticks() > 0) {
        Input::Shutdown();
        GTEST_SKIP() << "a real controller is plugged in";
    }
    LogCapture log;
    Frame({PadAdded(0)});
    EXPECT_TRUE(log.Contains("[Input] Could not open game controller"));
    EXPECT_FALSE(Input::Rumble(100));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    Input::Shutdown();
    Input::Shutdown(); // a second shutdown is harmless
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
}

TEST_F(Devices, AnnouncedPadIsNotOpenedWithoutTheControllerSubsystem) {
    // Headless runs never call Start(); an event naming a pad must not bring SDL up.
    LogCapture log;
    Frame({PadAdded(0)});
    EXPECT_FALSE(log.Contains("[Input]"));
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
}

} // namespace
} // namespace engine::test
