#pragma once
// What the race-loop screen builders share: the palette of the screens, handlers bound to
// a popup through a weak handle, full-screen panels and simple drawn pictures. Laid out
// in the 1920x1080 reference space. Main thread only.
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/UiFactory.h"

#include <functional>
#include <string>

namespace ScreenKit {

inline const engine::Color kPanel(0.09f, 0.11f, 0.16f, 0.96f);
inline const engine::Color kCard(0.13f, 0.15f, 0.21f, 1);
inline const engine::Color kAccent(1.0f, 0.62f, 0.12f, 1);
inline const engine::Color kDim(0.78f, 0.82f, 0.90f, 1);
inline const engine::Color kBlue(0.22f, 0.45f, 0.85f, 1);
inline const engine::Color kGreen(0.18f, 0.70f, 0.32f, 1);
inline const engine::Color kRed(1, 0.3f, 0.25f, 1);

inline constexpr engine::Vector2 kBig{440, 130};
inline constexpr engine::Vector2 kSmall{340, 110};

// Runs `fn` on the component while it exists.
template <typename T, typename... A>
std::function<void()> On(T* target, void (T::*fn)(A...), A... args) {
    engine::Ref<T> ref(target);
    return [ref, fn, args...] {
        if (T* p = ref.get()) (p->*fn)(args...);
    };
}

// A full-screen panel of `color` carrying the component T, built inactive.
template <typename T>
T* Screen(engine::Transform* canvas, const char* name, engine::Color color = kPanel) {
    engine::RectTransform* rt = UiFactory::MakeFull(name, canvas);
    rt->gameObject()->AddComponent<engine::Image>()->color = color;
    auto* c = rt->gameObject()->AddComponent<T>();
    rt->gameObject()->SetActive(false);
    return c;
}

inline engine::Text* Label(engine::Transform* parent, const char* name, const std::string& text, int size,
                           engine::Vector2 box, engine::Vector2 at, engine::Color color = engine::Color::white) {
    return UiFactory::MakeLabel(name, parent, text, size, box, at, color);
}

// Pictures drawn in code, white on clear (tinted by the image's colour).
enum class Picture { Clock, Heart, Car, House, Arrow, Lock, Coin };
engine::SpritePtr Draw(Picture picture);

// A sky picture from `top` to `bottom`, with a sun or moon disc of `disc` colour when its
// alpha is above 0.
engine::SpritePtr Sky(engine::Color top, engine::Color bottom, engine::Color disc);

// A frame of `thickness` around `parent`'s rectangle, as the object returned.
engine::GameObject* Frame(engine::Transform* parent, engine::Vector2 size, float thickness, engine::Color color);

} // namespace ScreenKit
