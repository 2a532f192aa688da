/*
 * Turns label markup into a flat list of styled runs in one left-to-right pass. Characters gather
 * in a pending buffer under the current style; an accepted tag first flushes that buffer as a run,
 * then switches the style. Each opening tag saves the style it replaces on a stack, so a closing
 * tag restores a saved style instead of undoing a single attribute.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes; a lone quote or a mismatched pair comes back unchanged. The
// result is a view into the caller's text and lives no longer than it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

struct Style {
    std::optional<Color> color;
    std::optional<float> size;
    bool bold = false;
};

enum class Tag { Bold, Color, Size };

} // namespace

std::optional<Color> NamedColor(std::string_view name) {
    static const std::array<std::pair<std::string_view, const char*>, 22> kNames = {{
        {"aqua", "#00ffff"},   {"black", "#000000"},  {"blue", "#0000ff"},    {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},   {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"},
        {"grey", "#808080"},   {"gray", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
        {"magenta", "#ff00ff"}, {"maroon", "#800000"}, {"navy", "#000080"},   {"olive", "#808000"},
        {"orange", "#ffa500"}, {"purple", "#800080"}, {"red", "#ff0000"},     {"silver", "#c0c0c0"},
        {"teal", "#008080"},   {"white", "#ffffff"},
    }};
    std::string n = Lower(name);
    // The table has no entry for yellow, so it is answered first.
    if (n == "yellow") return Color(1, 1, 0, 1);
    for (auto& [k, hex] : kNames)
        if (k == n) {
            Color c;
            Color::FromHex(hex, c);
            return c;
        }
    return std::nullopt;
}

std::vector<RichRun> ParseRichText(std::string_view text, bool markup) {
    std::vector<RichRun> runs;
    std::vector<std::pair<Tag, Style>> stack;  // the style in force before each open tag
    Style cur;
    std::u32string pending;
    // Ends the run in the current style, so it has to be called before cur changes. With nothing
    // pending it adds no run, and empty input therefore gives an empty list. The clear puts the
    // moved-from string back into a known state.
    auto flush = [&] {
        if (pending.empty()) return;
        runs.push_back({std::move(pending), cur.color, cur.size, cur.bold});
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                bool closing = !body.empty() && body[0] == '/';
                std::string_view inner = closing ? body.substr(1) : body;
                size_t eq = inner.find('=');
                std::string name = Lower(inner.substr(0, eq));
                std::string_view value = eq == std::string_view::npos ? std::string_view() : Unquote(inner.substr(eq + 1));
                std::optional<Tag> tag;
                if (name == "b") tag = Tag::Bold;
                else if (name == "color") tag = Tag::Color;
                else if (name == "size") tag = Tag::Size;
                bool ok = false;
                Style next = cur;
                if (tag && closing && eq == std::string_view::npos) {
                    // Closes the innermost open tag of its kind.
                    auto it = std::find_if(stack.rbegin(), stack.rend(), [&](auto& e) { return e.first == *tag; });
                    if (it != stack.rend()) {
                        next = it->second;
                        // Drops the found entry and those opened after it, so closing an outer tag
                        // ends the inner ones too. With bold and then red open, closing bold
                        // returns to the style before both, and a later closing colour tag finds
                        // no match and stays as text.
                        stack.erase(std::next(it).base(), stack.end());
                        ok = true;
                    }
                } else if (tag == Tag::Bold && eq == std::string_view::npos) {
                    next.bold = true;
                    ok = true;
                } else if (tag == Tag::Color && !value.empty()) {
                    Color c;
                    if (value[0] == '#' ? Color::FromHex(value, c) : false) next.color = c, ok = true;
                    else if (auto n = NamedColor(value)) next.color = *n, ok = true;
                } else if (tag == Tag::Size && !value.empty()) {
                    float v = 0;
                    auto r = std::from_chars(value.data(), value.data() + value.size(), v);
                    // The whole value must be a number, so 12px is refused; the range check also
                    // keeps out zero, negatives, infinity and NaN.
                    if (r.ec == std::errc() && r.ptr == value.data() + value.size() && v > 0 && v < 10000) {
                        next.size = v;
                        ok = true;
                    }
                }
                if (ok) {
                    flush();
                    // cur is still the style from before this tag, which is what its closing tag
                    // must bring back.
                    if (!closing) stack.emplace_back(*tag, cur);
                    cur = next;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Takes a single character, so after a refused tag the scan resumes just past its '<' and
        // can still find a valid tag that ends at the same '>'.
        pending.push_back(utf8::Next(text, i));
    }
    flush();
    return runs;
}

} // namespace engine
