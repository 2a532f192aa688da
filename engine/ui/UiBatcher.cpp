/*
 * Flattens the drawn canvases into one vertex and index list with as few draw commands as drawing
 * order permits. Each build first hashes what the picture depends on and keeps the previous output
 * if the hash and the list still match. Otherwise each visible graphic fills a scratch mesh, which
 * is transformed, tinted, culled against its mask and appended, extending the last command where
 * possible.
 */
#include "engine/ui/UiBatcher.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalker.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Multiplies each 8-bit channel and rounds: 255 * 0.78 becomes 199. Factors above 1 saturate at
// 255 and so cannot spill into the next channel.
uint32_t Modulate(uint32_t packed, const Color& m) {
    auto ch = [&](int shift, float f) {
        float v = static_cast<float>((packed >> shift) & 0xFF) * f;
        return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << shift;
    };
    return ch(0, m.r) | ch(8, m.g) | ch(16, m.b) | ch(24, m.a);
}

bool SameClip(const UiDrawCommand& c, bool clipped, const Rect& r) {
    if (c.clipped != clipped) return false;
    // The rect is ignored when unclipped, since commands store one in either case.
    return !clipped || (c.clip.x == r.x && c.clip.y == r.y && c.clip.width == r.width && c.clip.height == r.height);
}

} // namespace

// Hashes in walk order, so reordering graphics changes the result too. Returns 0 when some graphic
// cannot describe its mesh, which Build never treats as a match.
uint64_t UiBatcher::Signature() {
    uint64_t h = 1469598103934665603ull;
    bool known = true;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixf = [&mix](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        mix(b);
    };
    auto mixColor = [&mixf](const Color& c) {
        mixf(c.r);
        mixf(c.g);
        mixf(c.b);
        mixf(c.a);
    };
    for (Canvas* canvas : Canvas::DrawnCanvases()) {
        mix(reinterpret_cast<uintptr_t>(canvas));
        mix(static_cast<uint64_t>(canvas->renderMode));
        float scale = canvas->scaleFactor();
        mixf(scale);
        WalkCanvas(canvas, [&](Graphic& g, const UiWalkState& st) {
            if (!known) return;
            uint64_t mesh = g.MeshSignature(scale);
            if (mesh == 0) {
                known = false;
                return;
            }
            mix(reinterpret_cast<uintptr_t>(&g));
            mix(mesh);
            // Mixed in apart from the mesh, whose signature may leave the colour out, as Text's
            // does.
            mixColor(g.color);
            mixColor(g.tint());
            mixf(st.alpha);
            mix(static_cast<uint64_t>(st.clipped) | static_cast<uint64_t>(st.maskGraphicHidden) << 1);
            if (st.clipped) {
                mixf(st.clip.x);
                mixf(st.clip.y);
                mixf(st.clip.width);
                mixf(st.clip.height);
            }
            // Moves anywhere up the parents stamp the transform anew.
            mix(g.transform()->changeStamp());
        });
        if (!known) return 0;
    }
    return h | 1;
}

void UiBatcher::Build(UiDrawList& out) {
    // An unchanged screen costs one walk over its graphics instead of a rebuild.
    uint64_t signature = Signature();
    // The address and counts show whether this is still the list filled last time; one that was
    // cleared or extended since is rebuilt.
    if (signature != 0 && signature == lastSignature_ && &out == lastOut_ && out.commands.size() == lastCommands_ &&
        out.vertices.size() == lastVertices_)
        return;
    lastSignature_ = signature;
    lastOut_ = &out;
    out.Clear();
    for (Canvas* canvas : Canvas::DrawnCanvases()) {
        bool world = canvas->renderMode == Canvas::RenderMode::WorldSpace;
        float scale = canvas->scaleFactor();
        WalkCanvas(canvas, [&](Graphic& g, const UiWalkState& st) {
            if (st.maskGraphicHidden) return;
            Color tint = g.tint();
            tint.a *= st.alpha;
            // Testing the graphic's own alpha also suits tagged text, whose letters are multiplied
            // by it.
            if (tint.a <= 0.0f || g.color.a <= 0.0f) return;
            if (st.clipped && (st.clip.width <= 0 || st.clip.height <= 0)) return;
            scratch_.Clear();
            g.PopulateMesh(scratch_, scale);
            if (scratch_.indices.empty()) return;
            TexturePtr tex = g.mainTexture();  // after the mesh: text may have grown the atlas
            if (!tex) tex = Texture::White();
            const glm::mat4& m = g.transform()->localToWorldMatrix();
            // Mesh indices start at 0 for each graphic, so they are shifted by the vertices
            // already in the list: with 8 present, index 2 becomes 10.
            auto base = static_cast<uint32_t>(out.vertices.size());
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const UiVertex& v : scratch_.vertices) {
                UiVertex w = v;
                w.position = Vector3(m * glm::vec4(v.position, 1.0f));
                w.color = Modulate(v.color, tint);
                x0 = std::min(x0, w.position.x);
                x1 = std::max(x1, w.position.x);
                y0 = std::min(y0, w.position.y);
                y1 = std::max(y1, w.position.y);
                out.vertices.push_back(w);
            }
            // Compares the bounding box of the transformed vertices with the clip rect.
            // World-space canvases skip this, and their commands are marked unclipped.
            if (st.clipped && !world &&
                (x1 < st.clip.x || x0 > RectXMax(st.clip) || y1 < st.clip.y || y0 > RectYMax(st.clip))) {
                // Only the vertices need taking back, as no index has been added yet.
                out.vertices.resize(base);  // wholly outside its mask
                return;
            }
            auto first = static_cast<uint32_t>(out.indices.size());
            for (uint32_t i : scratch_.indices) out.indices.push_back(base + i);
            bool clipped = st.clipped && !world;
            if (!out.commands.empty()) {
                UiDrawCommand& last = out.commands.back();
                // Only the last command may grow; joining an earlier one would draw this graphic
                // beneath those in between. The index ranges must also touch, so a command
                // covering 0 to 11 can take on indices from 12.
                if (last.texture == tex && last.canvas == canvas && SameClip(last, clipped, st.clip) &&
                    last.firstIndex + last.indexCount == first) {
                    last.indexCount += static_cast<uint32_t>(scratch_.indices.size());
                    return;
                }
            }
            UiDrawCommand cmd;
            cmd.texture = tex;
            cmd.clipped = clipped;
            cmd.clip = st.clip;
            cmd.worldSpace = world;
            cmd.canvas = canvas;
            cmd.firstIndex = first;
            cmd.indexCount = static_cast<uint32_t>(scratch_.indices.size());
            out.commands.push_back(std::move(cmd));
        });
    }
    // Recorded after the build for the comparison at the next call.
    lastCommands_ = out.commands.size();
    lastVertices_ = out.vertices.size();
    // A text laid out by this build could not tell its signature before it.
    if (signature == 0) lastSignature_ = Signature();
}

} // namespace engine
