#pragma once
// Stand-in for the social SDK the game starts at launch. It only records that it was
// initialised and how often the app reported an activation; nothing leaves the
// machine. Init's completion runs on the main thread at the next frame. Any thread.
#include <functional>

namespace sdk {

class Social {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideUnity);
    static void ActivateApp();
    static int activations();
    static void ResetForTests();
};

} // namespace sdk
