/*
 * Checks the geometry that line and sprite renderers hand to the draw list, without reading back a
 * drawn picture. Each test places the main camera first, because Draw builds its list for that
 * camera. It then changes fields on the component and calls Draw again, comparing vertex counts,
 * positions or uvs with the earlier list.
 */
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include "RenderTestSupport.h"

using namespace engine;

namespace {

class DynamicRenderersTest : public render_test::RenderTest {
protected:
    // Builds a fresh list on each call, so a change to a renderer shows in the next call and
    // earlier lists stay as they were.
    DrawList Draw() {
        DrawList list;
        RenderSystem::Get().BuildDrawList(*Camera::main(), list);
        return list;
    }
};

TEST_F(DynamicRenderersTest, ALineIsARibbonAcrossTheLineOfSight) {
    // The tiny z offset keeps the view direction from being exactly parallel to the world's up
    // axis.
    MakeCamera(Vector3(0, 10, 0), Vector3(0, 0, 0.001f));  // looking straight down
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    DrawList list = Draw();
    ASSERT_EQ(list.transparent.size(), 1u);
    ASSERT_EQ(list.vertices.size(), 12u);  // two segments
    // Seen from above, the first segment (along z) is widened along x.
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 6; ++i) {
        minX = std::min(minX, list.vertices[i].position.x);
        maxX = std::max(maxX, list.vertices[i].position.x);
        EXPECT_NEAR(list.vertices[i].position.y, 0.0f, 1e-5f);
    }
    // Both segments are 4 long, so the first ends at half the length: 0.2 + (0.6 - 0.2) / 2 = 0.4.
    EXPECT_NEAR(maxX - minX, 0.4f, 1e-4f);  // half way: the width at the segment's end
    line->loop = true;
    // Closing the loop adds a third segment, at six vertices each.
    EXPECT_EQ(Draw().vertices.size(), 18u);
    // Points in the object's own space follow it.
    line->loop = false;
    line->useWorldSpace = false;
    line->transform()->SetPosition(Vector3(100, 0, 0));
    // Read as world points, the line would still start near x = 0; moved with its object it starts
    // near 100, less half its width.
    EXPECT_GT(line->bounds().min().x, 99.0f);
}

TEST_F(DynamicRenderersTest, ASpriteSitsOnItsPivotAndFlipsByItsUv) {
    MakeCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
    auto tex = std::make_shared<Texture>(200, 100, Color::white);
    auto* sr = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    // The empty rect takes in the whole texture, as the 2 by 1 bounds below show.
    sr->sprite = Sprite::Create(tex, {}, Vector2(0.0f, 0.0f));  // pivot bottom-left
    Bounds b = sr->bounds();
    EXPECT_NEAR(b.min().x, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max().x, 2.0f, 1e-5f);  // 200 px at 100 px per unit
    EXPECT_NEAR(b.max().y, 1.0f, 1e-5f);
    DrawList list = Draw();
    ASSERT_EQ(list.vertices.size(), 6u);
    EXPECT_EQ(list.transparent[0].texture, tex.get());
    float u0 = list.vertices[0].uv.x;
    sr->flipX = true;
    EXPECT_NE(Draw().vertices[0].uv.x, u0);
}

} // namespace
