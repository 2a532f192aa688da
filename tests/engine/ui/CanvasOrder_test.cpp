// The list of canvases drawn on their own is kept between frames: every kind of change
// that reorders it or changes who is on it must show at the next ask.
#include "UiFixture.h"

namespace {

using namespace uitest;

struct CanvasOrder : UiFixture {
    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (Canvas* c : Canvas::DrawnCanvases()) names.push_back(c->gameObject()->name());
        EXPECT_EQ(Canvas::RootCanvases(), Canvas::DrawnCanvases());
        return names;
    }
};

TEST_F(CanvasOrder, TheKeptListFollowsSortingActivityAndParents) {
    using V = std::vector<std::string>;
    Canvas* back = MakeCanvas("Back", -5);
    Canvas* front = MakeCanvas("Front", 10);
    Canvas* tie = MakeCanvas("Tie", 0);  // same order as "Canvas": made later, drawn later
    EXPECT_EQ(Drawn(), (V{"Back", "Canvas", "Tie", "Front"}));

    back->sortingOrder = 20;  // a plain field write
    EXPECT_EQ(Drawn(), (V{"Canvas", "Tie", "Front", "Back"}));

    // Nested under another canvas it is drawn with that one, unless it sorts on its own.
    front->transform()->SetParent(canvas->transform(), false);
    EXPECT_EQ(Drawn(), (V{"Canvas", "Tie", "Back"}));
    front->overrideSorting = true;
    EXPECT_EQ(Drawn(), (V{"Canvas", "Tie", "Front", "Back"}));
    front->overrideSorting = false;
    // A parent canvas switched off leaves the nested one a root of its own.
    canvas->SetEnabled(false);
    EXPECT_EQ(Drawn(), (V{"Tie", "Front", "Back"}));
    canvas->SetEnabled(true);
    EXPECT_EQ(Drawn(), (V{"Canvas", "Tie", "Back"}));

    tie->gameObject()->SetActive(false);
    EXPECT_EQ(Drawn(), (V{"Canvas", "Back"}));
    tie->gameObject()->SetActive(true);
    DestroyImmediate(back->gameObject());
    EXPECT_EQ(Drawn(), (V{"Canvas", "Tie"}));
}

} // namespace
