#pragma once
// Game clock, read like the familiar engine's Time. Written only by the frame loop.
// Inside a fixed step deltaTime() and time() read the step length and the fixed time.
// timeScale() 0 stops fixed steps, scaled waits and scaled tweens; unscaled time,
// frames and audio go on.
namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static int frameCount();
    static bool inFixedTimeStep();
    // Largest scaled delta one frame may advance by (caps the fixed steps per frame).
    static float maximumDeltaTime();

    // Full-precision clocks for waits and timers.
    static double timeAsDouble();
    static double realtimeAsDouble();

    static void SetTimeScale(float scale);         // negative and non-finite values are refused
    static void SetFixedDeltaTime(float seconds);  // must be > 0; may change while running
    static void SetMaximumDeltaTime(float seconds);

private:
    friend class Engine;
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1;
        double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
        float maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixed = false;
    };
    static State& S();
};

} // namespace engine
