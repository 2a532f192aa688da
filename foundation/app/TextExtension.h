#pragma once
// Counting number labels: the gold and diamond counters, result screens.
#include <functional>
#include <string>

namespace engine {
class Text;
}

class TextExtension {
public:
    static void DONumber(engine::Text* target, float _duration, float startValue, float endValue,
                         std::function<void()> actionOnDone);
    // Counts the label from startValue to endValue over `duration` s of game time,
    // then pops it (1.1 and back) and calls actionOnDone. A label that is not active in
    // the hierarchy gets the end value and the action at once, so no flow waits on it.
    static void DONumber(engine::Text* target, float startValue, float endValue, float duration,
                         const std::string& format, std::function<void()> actionOnDone);
};
