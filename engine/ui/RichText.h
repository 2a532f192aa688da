#pragma once
// The markup of rich-text labels: <b>...</b>, <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name> ... </color> and <size=N> ... </size>, nested, tag and colour names in
// any case. A tag that does not parse, or a closing tag with nothing open, is ordinary
// text; tags left open run to the end. Pure, any thread.
#include "engine/core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichRun {
    std::u32string text;
    std::optional<Color> color;  // none: the label's colour
    std::optional<float> size;   // none: the label's size
    bool bold = false;
};

// Splits `text` into runs of one style. Without markup, one plain run.
std::vector<RichRun> ParseRichText(std::string_view text, bool markup);
// The named colours <color=name> knows ("red", "orange", ...).
std::optional<Color> NamedColor(std::string_view name);

} // namespace engine
