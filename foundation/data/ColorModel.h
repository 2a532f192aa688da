#pragma once
// A paint colour: the look in the garage and the look in races. The materials are
// shared by every copy of the catalogue, as the renderers share them.
#include "engine/render/Material.h"
#include "foundation/data/ItemDataBase.h"

struct ColorModel : ItemDataBase {
    std::string_view ItemTypeName() const override { return "Color"; }
    engine::MaterialPtr materialList1;   // garage look
    engine::MaterialPtr materialOnRace;  // race look

    static void Fields(engine::JsonFields<ColorModel>& f) {
        BaseFields(f);
        f("materialList1", &ColorModel::materialList1)("materialOnRace", &ColorModel::materialOnRace);
    }
};

namespace engine::jsonmap {

// A paint as the catalogue writes it: {"name", "color": {r, g, b, a}, "glossiness"}.
template <>
struct Codec<MaterialPtr> {
    struct Paint {
        std::string name;
        Color color = Color::white;
        float glossiness = 0.25f;
        static void Fields(JsonFields<Paint>& f) {
            f("name", &Paint::name)("color", &Paint::color)("glossiness", &Paint::glossiness);
        }
    };
    template <class J>
    static bool Read(const J& v, MaterialPtr& out, Context& ctx) {
        Paint paint;
        if (!Codec<Paint>::Read(v, paint, ctx)) return false;
        out = Material::Create(paint.name, paint.color);
        out->glossiness = paint.glossiness;
        return true;
    }
    static nlohmann::ordered_json Write(const MaterialPtr& m, Context& ctx) {
        if (!m) return nullptr;
        return Codec<Paint>::Write(Paint{m->name, m->color, m->glossiness}, ctx);
    }
};

} // namespace engine::jsonmap
