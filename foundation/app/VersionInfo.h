#pragma once
// A version label. Stand-in: it keeps the text the data hub writes; the debug-tools work
// gives it its on-screen label and the menu's tap-counter reset.
#include <string>

#include "engine/core/Component.h"

class VersionInfo : public engine::Component {
public:
    // Stand-in: stores the label text (nothing draws it yet).
    void SetText(std::string value) { text_ = std::move(value); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
