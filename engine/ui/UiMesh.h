#pragma once
// Geometry of UI graphics and the frame's UI draw list. A mesh is a list of quads (four
// vertices each, bottom-left, top-left, top-right, bottom-right; a triangle is a quad
// with its last corner repeated). A graphic fills a UiMesh in its own rect space; the batcher transforms it to canvas world space (screen pixels for
// overlay canvases) and merges neighbours that share a texture and clip into one draw.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"  // PackColor
#include "engine/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Canvas;

struct UiVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};  // (0, 0) is the texture's top-left
    uint32_t color = 0xFFFFFFFFu;  // RGBA8, PackColor
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    // An axis-aligned quad with uv0 at the bottom-left corner and uv1 at the top-right.
    void AddRect(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, uint32_t color);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

struct UiDrawCommand {
    TexturePtr texture;      // never null (white for plain colour)
    bool clipped = false;
    Rect clip;               // screen pixels, origin bottom-left
    bool worldSpace = false; // drawn through the scene camera
    Canvas* canvas = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

} // namespace engine
