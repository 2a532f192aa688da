// The layout pass and the batch run again only when something they read changed, and
// then always: settings set straight into public fields, texts, sizes, active flags.
#include "UiFixture.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"

namespace uitest {
namespace {

struct LayoutRebuild : UiFixture {
    RectTransform* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> cells;
    Text* label = nullptr;
    LayoutRecord record;

    LayoutRebuild() {
        list = Rect("List", canvas->transform(), {0, 0}, {400, 10});
        list->SetPivot({0.5f, 1});
        group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->childControlHeight = true;
        group->childForceExpandHeight = false;
        list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 3; ++i) {
            RectTransform* cell = Rect("Cell", list, {0, 0}, {400, 10});
            cell->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40;
            cells.push_back(cell);
        }
        label = cells[2]->gameObject()->AddComponent<Text>();
        label->fontSize = 20;
        label->SetText("Short");
        Canvas::ForceUpdateCanvases();
    }
    // Runs the pass until it has settled; true when it had anything to do at first.
    bool Rebuild() {
        bool ran = LayoutRebuilder::RebuildIfChanged(list, record);
        while (LayoutRebuilder::RebuildIfChanged(list, record)) {
        }
        return ran;
    }
};

TEST_F(LayoutRebuild, AnUnchangedTreeIsLeftAloneAndEveryKindOfChangeLaysItOutAgain) {
    Rebuild();
    EXPECT_FALSE(Rebuild()) << "nothing changed";
    EXPECT_FLOAT_EQ(list->size().y, 120);

    group->spacing = 10;  // a public field, no setter
    EXPECT_TRUE(Rebuild());
    EXPECT_FLOAT_EQ(list->size().y, 140);

    cells[0]->GetComponent<LayoutElement>()->preferredHeight = 60;
    EXPECT_TRUE(Rebuild());
    EXPECT_FLOAT_EQ(list->size().y, 160);

    cells[1]->gameObject()->SetActive(false);
    EXPECT_TRUE(Rebuild());
    EXPECT_FLOAT_EQ(list->size().y, 110);

    cells[0]->GetComponent<LayoutElement>()->ignoreLayout = true;
    EXPECT_TRUE(Rebuild());
    EXPECT_FLOAT_EQ(list->size().y, 40);

    // A child moved by hand goes back where the group puts it.
    cells[2]->SetAnchoredPosition({0, 500});
    EXPECT_TRUE(Rebuild());
    EXPECT_FLOAT_EQ(cells[2]->anchoredPosition().y, -20);
    EXPECT_FALSE(Rebuild());
}

TEST_F(LayoutRebuild, TheFrameLaysOutAChangeMadeInUpdateAndABatchOfAStillScreenIsKept) {
    Frame();
    group->padding.top = 25;
    Frame();
    EXPECT_FLOAT_EQ(list->size().y, 145);

    UiBatcher batcher;
    UiDrawList out;
    batcher.Build(out);
    size_t quads = out.vertices.size() / 4;
    ASSERT_GT(quads, 0u);
    out.vertices[0].color = 0x12345678;  // a marker: a rebuild would overwrite it
    batcher.Build(out);
    EXPECT_EQ(out.vertices[0].color, 0x12345678u) << "a still screen is not batched again";
    label->SetText("A longer label");
    batcher.Build(out);
    EXPECT_GT(out.vertices.size() / 4, quads) << "a changed text is";
    uint32_t drawn = out.vertices[0].color;
    label->color = Color(1, 0, 0, 1);
    batcher.Build(out);
    EXPECT_NE(out.vertices.back().color, drawn);
}

} // namespace
} // namespace uitest
