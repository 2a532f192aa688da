/*
 * Checks where rects end up and how large they become under canvas scaling, anchors and pivots,
 * reparenting, layout groups and a position tween. Each test builds a small tree with the
 * fixture's Rect helper and reads sizes and positions back. Anchor results are read straight after
 * a setter, with no pass in between, while the layout group tests call Canvas::ForceUpdateCanvases
 * after changing the tree and before reading. World positions are compared with a small tolerance,
 * and positions inside a group are measured from the group's own WorldRect.
 */
#include "UiFixture.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;
using uitest::UiFixture;

using RectLayout = UiFixture;

TEST_F(RectLayout, ScalerSizesTheCanvasToTheReferenceResolution) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    struct Case {
        Vector2 screen;
        float match;
        Vector2 size;
    };
    // Match 0 scales by width and match 1 by height. At 2400x1080, match 0 gives a scale of 2400 /
    // 1920 = 1.25, so the canvas is 1080 / 1.25 = 864 units high; match 1 gives a scale of 1 and a
    // width of 2400.
    for (Case c : {Case{{1280, 720}, 0, {1920, 1080}}, Case{{1920, 1080}, 1, {1920, 1080}},
                   Case{{2400, 1080}, 1, {2400, 1080}}, Case{{2400, 1080}, 0, {1920, 864}}}) {
        Canvas::SetScreenSizeOverride(c.screen);
        scaler->matchWidthOrHeight = c.match;
        Canvas::ForceUpdateCanvases();
        RectTransform* rt = canvas->rectTransform();
        EXPECT_NEAR(c.size.x, rt->size().x, 0.5f) << c.screen.x << "x" << c.screen.y << " m" << c.match;
        EXPECT_NEAR(c.size.y, rt->size().y, 0.5f);
        // The canvas covers the screen exactly: its world corners are the screen's.
        auto w = rt->GetWorldCorners();
        EXPECT_NEAR(0, w[0].x, 0.01f);
        EXPECT_NEAR(c.screen.y, w[2].y, 0.01f);
    }
}

TEST_F(RectLayout, AnchorsPivotAndParentResize) {
    Canvas::ForceUpdateCanvases();
    RectTransform* panel = Rect("panel", canvas->transform(), {0, 0}, {400, 200});
    // A child pinned to the panel's top-right corner, 10 units in.
    RectTransform* badge = Rect("badge", panel, {0, 0}, {40, 20});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-10, -10});
    // Local positions count from the panel's pivot, here its centre: the top-right corner is at
    // (200, 100), less 10 each way.
    EXPECT_EQ(Vector3(190, 90, 0), badge->localPosition());
    // A child stretched over the panel with margins.
    RectTransform* fill = Rect("fill", panel, {0, 0}, {0, 0});
    fill->Stretch(5, 5, 5, 5);
    EXPECT_EQ(Vector2(390, 190), fill->size());

    panel->SetSizeDelta({600, 300});
    EXPECT_EQ(Vector2(-10, -10), badge->anchoredPosition());
    EXPECT_EQ(Vector3(290, 140, 0), badge->localPosition());  // followed the corner
    EXPECT_EQ(Vector2(590, 290), fill->size());

    // A new pivot keeps anchoredPosition: the rect moves around it.
    panel->SetPivot({0, 0});
    // The panel's own position stays at zero, but its local origin is now the bottom-left corner.
    // The top-right corner therefore lies at (600, 300) and the badge, still 10 units in, at (590,
    // 290).
    EXPECT_EQ(Vector3(0, 0, 0), panel->localPosition());
    EXPECT_EQ(0.0f, panel->rect().x);
    EXPECT_EQ(Vector3(590, 290, 0), badge->localPosition());

    // Moving the transform directly (as a position tween does) updates anchoredPosition.
    badge->SetLocalPosition({500, 250, 0});
    // The anchor is the corner at (600, 300), so the offset is 500 - 600 and 250 - 300.
    EXPECT_EQ(Vector2(-100, -50), badge->anchoredPosition());
}

TEST_F(RectLayout, ReparentKeepsAnchoredValuesUnlessTheWorldPlaceIsKept) {
    Canvas::ForceUpdateCanvases();
    RectTransform* a = Rect("a", canvas->transform(), {-300, 0}, {200, 200});
    RectTransform* b = Rect("b", canvas->transform(), {300, 0}, {200, 200});
    RectTransform* item = Rect("item", a, {0, 0}, {50, 50});
    item->SetAnchors({0, 1}, {0, 1});
    item->SetAnchoredPosition({30, -30});
    Vector3 world = item->position();
    item->SetParent(b, true);
    EXPECT_NEAR(world.x, item->position().x, 1e-3f);
    // The top-left corner of a is at (-400, 100) from the canvas centre, which puts the item at
    // (-370, 70). Measured from b's top-left corner at (200, 100), the same place is (-570, -30).
    EXPECT_EQ(Vector2(-570, -30), item->anchoredPosition());
    item->SetParent(a, false);  // local values kept: back where it was in a
    item->SetAnchoredPosition({30, -30});
    item->SetParent(b, false);
    EXPECT_EQ(Vector2(30, -30), item->anchoredPosition());
    // With local values kept the item does move: b's left edge is 100 units left of its centre,
    // and the item sits 30 units in from there.
    EXPECT_NEAR(b->position().x - 100 + 30, item->position().x, 1e-3f);
}

TEST_F(RectLayout, HorizontalGroupFollowsSiblingOrderAndActiveChildren) {
    RectTransform* row = Rect("row", canvas->transform(), {0, 0}, {500, 100});
    auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    g->padding = {20, 20, 0, 0};
    g->childForceExpandWidth = false;
    g->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* a = Rect("a", row, {0, 0}, {100, 50});
    RectTransform* b = Rect("b", row, {0, 0}, {60, 50});
    RectTransform* c = Rect("c", row, {0, 0}, {80, 50});
    auto left = [](RectTransform* r) { return r->WorldRect().x; };
    Canvas::ForceUpdateCanvases();
    float x0 = row->WorldRect().x;
    // Children start after the left padding of 20, and each next one follows the width before it
    // plus the spacing: 20 + 100 + 10 = 130, then 130 + 60 + 10 = 200.
    EXPECT_NEAR(x0 + 20, left(a), 1e-3f);
    EXPECT_NEAR(x0 + 130, left(b), 1e-3f);
    EXPECT_NEAR(x0 + 200, left(c), 1e-3f);

    c->SetSiblingIndex(0);
    Canvas::ForceUpdateCanvases();
    // With c first, a starts at 20 + 80 + 10 = 110 and b at 110 + 100 + 10 = 220.
    EXPECT_NEAR(x0 + 20, left(c), 1e-3f);
    EXPECT_NEAR(x0 + 110, left(a), 1e-3f);
    EXPECT_NEAR(x0 + 220, left(b), 1e-3f);

    a->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    // The inactive child gives up both its width and its spacing, so b takes the place a had,
    // right after c.
    EXPECT_NEAR(x0 + 110, left(b), 1e-3f);
    // Vertically centred in the row.
    EXPECT_NEAR(row->WorldRect().y + 25, b->WorldRect().y, 1e-3f);
}

TEST_F(RectLayout, ControlledSizesShareTheSpaceAndFittersWrapContent) {
    RectTransform* row = Rect("row", canvas->transform(), {0, 0}, {400, 50});
    auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = false;
    RectTransform* fixed = Rect("fixed", row, {0, 0}, {10, 10});
    auto* le = fixed->gameObject()->AddComponent<LayoutElement>();
    le->preferredWidth = 100;
    RectTransform* flex = Rect("flex", row, {0, 0}, {10, 10});
    flex->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 1;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(100, fixed->size().x, 1e-3f);
    // The fixed cell takes its preferred 100 of the row's 400 units; the only cell with a flexible
    // width gets the remaining 300.
    EXPECT_NEAR(300, flex->size().x, 1e-3f);
    EXPECT_NEAR(50, flex->size().y, 1e-3f);

    // A vertical list that grows with its cells.
    RectTransform* list = Rect("list", canvas->transform(), {0, 0}, {200, 10});
    list->SetPivot({0.5f, 1});
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 5;
    v->childForceExpandHeight = false;
    auto* fit = list->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    v->childControlHeight = true;
    for (int i = 0; i < 4; ++i) Rect("cell", list, {0, 0}, {200, 10})->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40;
    Canvas::ForceUpdateCanvases();
    // The fitter replaces the initial height of 10 with four cells and the three gaps between
    // them, 175 in all.
    EXPECT_NEAR(4 * 40 + 3 * 5, list->size().y, 1e-3f);
}

TEST_F(RectLayout, GridPlacesCellsRowByRow) {
    RectTransform* grid = Rect("grid", canvas->transform(), {0, 0}, {330, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Rect("c", grid, {0, 0}, {1, 1}));
    Canvas::ForceUpdateCanvases();
    // The type needs its namespace here because the fixture's static Rect helper hides the plain
    // name inside a test body.
    engine::Rect r = grid->WorldRect();
    // Three columns need 3 * 100 + 2 * 10 = 320 of the 330 units and a fourth would not fit. The
    // third starts at 2 * (100 + 10) = 220.
    EXPECT_NEAR(r.x + 220, cells[2]->WorldRect().x, 1e-3f);             // third column
    EXPECT_NEAR(r.x, cells[3]->WorldRect().x, 1e-3f);                   // wraps
    // WorldRect's y is the bottom edge, so the second row is 50 + 10 + 50 = 110 below the grid's
    // top.
    EXPECT_NEAR(RectYMax(r) - 110, cells[3]->WorldRect().y, 1e-3f);      // second row
    EXPECT_EQ(Vector2(100, 50), cells[4]->size());
}

TEST_F(RectLayout, AnchoredMoveTweenAtTimeScaleZero) {
    Canvas::ForceUpdateCanvases();
    RectTransform* popup = Rect("popup", canvas->transform(), {0, -800}, {600, 400});
    Time::SetTimeScale(0);
    // SetUpdate(true) runs the tween on unscaled time; at time scale 0 it would otherwise not
    // advance. The 0.5 seconds run below outlast its 0.4. The fixture's destructor sets the time
    // scale back to 1.
    DOLocalMoveY(popup, 0, 0.4f).SetUpdate(true).SetEase(Ease::OutCubic);
    engine.RunSeconds(0.5f, 60);
    EXPECT_EQ(Vector2(0, 0), popup->anchoredPosition());
}
