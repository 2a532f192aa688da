#include "UiFixture.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using uitest::UiFixture;

namespace {
// Area covered by a mesh's quads (each quad split into its two triangles).
float Area(const UiMesh& m) {
    float a = 0;
    auto tri = [](Vector3 p, Vector3 q, Vector3 r) { return std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f; };
    for (size_t i = 0; i + 4 <= m.vertices.size(); i += 4) {
        auto& v = m.vertices;
        a += tri(v[i].position, v[i + 1].position, v[i + 2].position) + tri(v[i + 2].position, v[i + 3].position, v[i].position);
    }
    return a;
}
} // namespace

using UiBatch = UiFixture;

TEST_F(UiBatch, FilledImagesCoverTheirShare) {
    Image* img = Img("bar", canvas->transform(), {0, 0}, {200, 100});
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    for (Case c : {Case{FillMethod::Horizontal, FillOrigin::Left, 0.3f}, Case{FillMethod::Vertical, FillOrigin::Top, 0.7f},
                   Case{FillMethod::Radial90, FillOrigin::TopRight, 0.5f}, Case{FillMethod::Radial180, FillOrigin::Bottom180, 0.25f},
                   Case{FillMethod::Radial360, FillOrigin::Top360, 0.6f}, Case{FillMethod::Radial360, FillOrigin::Bottom360, 0.0f}}) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        UiMesh m;
        img->PopulateMesh(m, 1);
        // Radial sweeps cover angle, not area: exact only where the rect is symmetric.
        float want = 200 * 100 * c.amount;
        if (c.method == FillMethod::Radial90 || c.method == FillMethod::Radial360) want = -1;
        if (c.amount == 0) EXPECT_TRUE(m.vertices.empty());
        else if (want >= 0) EXPECT_NEAR(want, Area(m), 1.0f) << static_cast<int>(c.method);
        else EXPECT_GT(Area(m), 0.0f);
    }
    // A horizontal fill from the right keeps the right edge and the matching texture part.
    img->sprite = Sprite::Create(std::make_shared<Texture>(4, 4));
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = FillOrigin::Right;
    img->SetFillAmount(0.25f);
    UiMesh m;
    img->PopulateMesh(m, 1);
    ASSERT_EQ(4u, m.vertices.size());
    EXPECT_FLOAT_EQ(50.0f, m.vertices[0].position.x);
    EXPECT_FLOAT_EQ(0.75f, m.vertices[0].uv.x);
    img->SetFillAmount(std::nanf(""));
    EXPECT_EQ(0.0f, img->fillAmount());
}

TEST_F(UiBatch, SlicedImageKeepsItsCorners) {
    auto sprite = Sprite::Create(std::make_shared<Texture>(64, 64));
    sprite->border = Vector4(16, 8, 16, 8);  // left, bottom, right, top
    Image* panel = Img("panel", canvas->transform(), {0, 0}, {200, 100});
    panel->sprite = sprite;
    panel->type = ImageType::Sliced;
    UiMesh m;
    panel->PopulateMesh(m, 1);
    ASSERT_EQ(9u * 4, m.vertices.size());
    // Bottom-left corner piece: 16 x 8 units showing the picture's bottom-left 16 x 8
    // pixels (texture v runs down from the top).
    EXPECT_EQ(Vector3(-100, -50, 0), m.vertices[0].position);
    EXPECT_EQ(Vector3(-84, -42, 0), m.vertices[2].position);
    EXPECT_EQ(Vector2(0, 1), m.vertices[0].uv);
    EXPECT_EQ(Vector2(0.25f, 0.875f), m.vertices[2].uv);
    // Top-right corner piece ends on the picture's top-right.
    EXPECT_EQ(Vector3(100, 50, 0), m.vertices[8 * 4 + 2].position);
    EXPECT_EQ(Vector2(1, 0), m.vertices[8 * 4 + 2].uv);
    // A rect narrower than both borders shrinks them alike.
    panel->rectTransform()->SetSizeDelta({16, 100});
    m.Clear();
    panel->PopulateMesh(m, 1);
    EXPECT_EQ(Vector3(0, -42, 0), m.vertices[2].position);
}

TEST_F(UiBatch, MergesNeighboursAndDropsWhatCannotShow) {
    for (int i = 0; i < 5; ++i) Img("tile", canvas->transform(), {-400.0f + 200 * i, 0}, {100, 100});
    Text* label = Rect("label", canvas->transform(), {0, 200}, {400, 60})->gameObject()->AddComponent<Text>();
    label->SetText("Batch");
    label->fontSize = 32;
    Image* after = Img("after", canvas->transform(), {0, -200}, {100, 100});
    Image* hidden = Img("hidden", canvas->transform(), {0, -300}, {100, 100});
    hidden->color.a = 0;
    RectTransform* masked = Rect("view", canvas->transform(), {600, 0}, {100, 100});
    masked->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    masked->gameObject()->AddComponent<Image>();
    Img("outside", masked, {0, 400}, {50, 50});
    Img("inside", masked, {0, 0}, {50, 50});

    auto pic = std::make_shared<Texture>(8, 8);
    Img("picture", canvas->transform(), {0, -400}, {100, 100})->sprite = Sprite::Create(pic);
    Img("last", canvas->transform(), {100, -400}, {100, 100});

    const UiDrawList& list = UiSystem::BuildDrawList();
    // Plain images and text share the atlas: tiles + text + after | inside (clipped by
    // the mask) | picture | last.
    ASSERT_EQ(4u, list.commands.size());
    EXPECT_EQ(Font::atlas(), list.commands[0].texture);
    EXPECT_EQ((5 + 5 + 1) * 6u, list.commands[0].indexCount);  // one quad per letter
    EXPECT_TRUE(list.commands[1].clipped);
    EXPECT_EQ(6u, list.commands[1].indexCount);
    EXPECT_EQ(pic, list.commands[2].texture);
    EXPECT_FALSE(list.commands[3].clipped);
    EXPECT_EQ(Font::atlas(), list.commands[3].texture);
    // Overlay vertices are in screen pixels.
    EXPECT_FLOAT_EQ(960 - 400 - 50, list.vertices[0].position.x);

    // A canvas group's alpha reaches the vertex colours; at 0 the subtree is skipped.
    auto* g = after->gameObject()->AddComponent<CanvasGroup>();
    g->SetAlpha(0.5f);
    const UiDrawList& half = UiSystem::BuildDrawList();
    const UiDrawCommand& first = half.commands[0];
    EXPECT_EQ(128u, half.vertices[half.indices[first.firstIndex + first.indexCount - 6]].color >> 24);
    g->SetAlpha(0);
    EXPECT_EQ((5 + 5) * 6u, UiSystem::BuildDrawList().commands[0].indexCount);
}

TEST_F(UiBatch, FillAndFadeTweensEndExactlyOnce) {
    Image* bar = Img("bar", canvas->transform(), {0, 0}, {400, 40});
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0);
    auto* group = bar->gameObject()->AddComponent<CanvasGroup>();
    Text* label = Rect("label", canvas->transform(), {0, 100}, {400, 60})->gameObject()->AddComponent<Text>();
    int fillEnds = 0, fadeEnds = 0, labelEnds = 0, fillDone = 0, fadeDone = 0;
    DOFillAmount(bar, 1, 0.7f).OnUpdate([&] { fillEnds += bar->fillAmount() == 1.0f; }).OnComplete([&] { ++fillDone; });
    DOFade(group, 0, 0.5f).SetUpdate(true).OnUpdate([&] { fadeEnds += group->alpha() == 0.0f; }).OnComplete([&] {
        ++fadeDone;
    });
    DOCounter(label, 0, 250, 1).SetEase(Ease::Linear).OnUpdate([&] { labelEnds += label->text() == "250"; });
    engine.RunSeconds(2, 60);
    EXPECT_EQ(1, fillEnds);
    EXPECT_EQ(1, fillDone);
    EXPECT_EQ(1, fadeEnds);
    EXPECT_EQ(1, fadeDone);
    EXPECT_EQ(1.0f, bar->fillAmount());
    EXPECT_EQ(0.0f, group->alpha());
    EXPECT_EQ("250", label->text());
    EXPECT_EQ(1, labelEnds);
    // The tween dies with its target.
    DOFillAmount(bar, 0, 1);
    Destroy(bar->gameObject());
    engine.RunSeconds(0.5f, 60);
    EXPECT_EQ(0u, TweenManager::ActiveCount());
}

TEST_F(UiBatch, WorldSpaceCanvasesDrawInTheSceneAndTakeNoPointers) {
    Canvas* tag = MakeCanvas("NameTag", 50);
    tag->renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform* rt = tag->rectTransform();
    rt->SetSizeDelta({200, 50});
    rt->SetPosition({960, 540, 10});  // over the screen's centre, in the world
    rt->SetLocalScale(Vector3(0.01f));
    Img("plate", rt, {0, 0}, {200, 50});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Vector2(200, 50), rt->size());  // world canvases keep their own size
    const UiDrawList& list = UiSystem::BuildDrawList();
    ASSERT_EQ(1u, list.commands.size());
    EXPECT_TRUE(list.commands[0].worldSpace);
    EXPECT_NEAR(960 - 1, list.vertices[0].position.x, 1e-3f);  // world units: 200 x 0.01 wide
    EXPECT_NEAR(10, list.vertices[0].position.z, 1e-3f);
    EXPECT_TRUE(EventSystem::RaycastAll(At({0, 0})).empty());
}
