#pragma once
// A version label ("VERSION 1.0.0 [1]", written by the data hub). Its button is where
// the debug menu's taps are counted; whenever the label becomes active the count starts
// again from 0.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

class VersionInfo : public engine::Component {
public:
    engine::Ref<engine::Text> version;  // its own label when unset
    engine::Ref<engine::Button> button;

    void Awake() override;
    void OnEnable() override;

    // The `text` property.
    void SetText(std::string value);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
