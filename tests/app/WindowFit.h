#pragma once
// The window-fit checks' shared parts: the window sizes from 4:3 to 21:9, the pressable
// controls that an edge of the window cuts, the labels cut short, broken or past an edge, and the
// frames written under TURBOLANE_FIT_SCREENSHOTS=DIR for a person to look at.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace windowfit {

inline bool InScrolledList(const engine::Transform* t) {
    for (const engine::Transform* p = t; p; p = p->parent())
        if (p->gameObject()->GetComponent<engine::ScrollRect>() || p->gameObject()->GetComponent<engine::Mask>())
            return true;
    return false;
}

inline std::string Path(const engine::Transform* t) {
    std::string path = t->gameObject()->name();
    for (const engine::Transform* p = t->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

// The pressable controls whose rect leaves the window, by name. Controls in scrolled
// lists are the lists' business.
inline std::vector<std::string> OutsideTheWindow(float width, float height) {
    std::vector<std::string> out;
    for (engine::Selectable* s : engine::FindObjectsOfType<engine::Selectable>()) {
        if (!s->gameObject()->activeInHierarchy() || !s->isActiveAndEnabled() || InScrolledList(s->transform())) continue;
        const engine::RectTransform* rt = engine::RectTransform::Of(s->transform());
        if (!rt) continue;
        const engine::Rect r = rt->WorldRect();
        if (r.width <= 0 || r.height <= 0) continue;
        constexpr float kSlack = 1.0f;  // px
        // Wholly outside is a panel parked off-screen until it slides in; cut by an edge
        // is a control the player sees but cannot fully reach.
        const bool meets = r.x < width && r.y < height && r.x + r.width > 0 && r.y + r.height > 0;
        if (!meets) continue;
        if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > width + kSlack || r.y + r.height > height + kSlack)
            out.push_back(Path(s->transform()));
    }
    return out;
}

// Words of a label's text (markup left out when the label reads it).
inline int Words(const engine::Text* t) {
    const std::string& text = t->text();
    int words = 0;
    bool inWord = false, inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (t->supportRichText && c == '<' && text.find('>', i) != std::string::npos) inTag = true;
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

// The labels a player sees cut: lines dropped for want of height, a word broken across
// lines for want of width, or letters past the window's edge. Labels faded out (by their
// colour or a group) and labels in scrolled lists are left out, as are labels wholly
// outside the window (parked with their panel).
inline std::vector<std::string> CutTexts(float width, float height) {
    std::vector<std::string> out;
    auto faded = [](const engine::Text* t) {
        if (t->color.a < 0.05f) return true;
        for (const engine::Transform* p = t->transform(); p; p = p->parent())
            if (auto* g = p->gameObject()->GetComponent<engine::CanvasGroup>(); g && g->alpha() < 0.05f) return true;
        return false;
    };
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>()) {
        if (!t->isActiveAndEnabled() || t->text().empty() || faded(t) || InScrolledList(t->transform())) continue;
        engine::RectTransform* rt = t->rectTransform();
        if (!rt) continue;
        const engine::Rect r = rt->rect(), w = rt->WorldRect();
        if (r.width <= 0 || r.height <= 0) continue;
        if (!(w.x < width && w.y < height && w.x + w.width > 0 && w.y + w.height > 0)) continue;
        std::string why;
        if (!t->resizeTextForBestFit && t->verticalOverflow == engine::VerticalWrapMode::Truncate &&
            t->preferredHeight() > r.height + 1.0f)
            why = "lines cut";
        const float sx = w.width / r.width, sy = w.height / r.height;
        constexpr float kSlack = 2.0f;  // px: a glyph's bearing rounds to a pixel at any scale
        int runs = 0, line = -1;
        bool inRun = false;
        for (const engine::Text::Letter& l : t->Letters()) {
            const bool blank = l.codepoint == U' ' || l.codepoint == U'\t';
            if (!blank && (!inRun || l.line != line)) ++runs;
            inRun = !blank;
            line = l.line;
            if (!l.visible) continue;
            const float x0 = w.x + (l.min.x - r.x) * sx, x1 = w.x + (l.max.x - r.x) * sx;
            const float y0 = w.y + (l.min.y - r.y) * sy, y1 = w.y + (l.max.y - r.y) * sy;
            if (x0 < -kSlack || y0 < -kSlack || x1 > width + kSlack || y1 > height + kSlack) why = "past the window";
        }
        if (why.empty() && runs > Words(t)) why = "a word broken across lines";
        if (!why.empty()) out.push_back(Path(t->transform()) + " \"" + t->text() + "\": " + why);
    }
    return out;
}

// Runs frames until `done` or `seconds` of real time: a loaded machine draws slowly, so
// deadlines are generous and each wait ends as soon as its condition holds.
inline bool RunUntil(engine::Platform& platform, const std::function<bool()>& done, float seconds) {
    const float end = engine::Time::realtimeSinceStartup() + seconds;
    while (!done() && engine::Time::realtimeSinceStartup() < end)
        if (platform.Run(-1, 0.05f) == 0) break;
    return done();
}

// Shown at scale 1: a pop-in (which starts large or at nothing) has landed.
inline bool Landed(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy() && std::abs(c->transform()->localScale().x - 1.0f) < 0.01f;
}

inline void Shot(const std::string& name) {
    if (const char* dir = std::getenv("TURBOLANE_FIT_SCREENSHOTS"))
        engine::Screenshot::WriteLastFrame(std::string(dir) + "/" + name);
}

struct WindowSize {
    int width, height;
};

inline void PrintTo(const WindowSize& size, std::ostream* os) { *os << size.width << "x" << size.height; }
inline std::string Tag(const WindowSize& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }
inline std::string TestName(const ::testing::TestParamInfo<WindowSize>& info) { return Tag(info.param); }

} // namespace windowfit
