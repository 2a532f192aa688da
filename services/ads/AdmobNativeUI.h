#pragma once
// A native-ad panel that scene data may lay out: the slots a native ad fills (icon,
// headline, picture, texts, call to action), a spinner while a native interstitial loads,
// a close button with a countdown, and a debug outline of the headline's box. Nothing in
// the game calls it yet; the hub only hides a given panel when the native banner is off.
// Main thread.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "foundation/data/EnumNames.h"
#include "foundation/ui/popupBase.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace Pelko {

enum class NativeUIName : int { Default = 0, Native_Banner = 1, Native_Inter = 2 };

constexpr auto EnumNameTable(NativeUIName) {
    using E = NativeUIName;
    return std::to_array<EnumName<E>>({{E::Default, "Default"}, {E::Native_Banner, "Native_Banner"},
                                       {E::Native_Inter, "Native_Inter"}});
}

class AdmobNativeUI : public popupBase {
public:
    static constexpr int kUILayer = 5;  // the "UI" layer

    engine::Ref<engine::Image> adIcon, adChoices, adImage, adRating;
    engine::Ref<engine::GameObject> adLabel, adCTA;
    engine::Ref<engine::Text> adHeadline, adCallToAction, adAdvertiser, adBody, adPrice, adStore, adMessage;
    NativeUIName nativeName = NativeUIName::Default;
    int totalCountDown = 5;
    engine::Ref<engine::Transform> adLoading;  // the spinner
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> txtClose;
    bool isDebug = false;
    engine::Color color = engine::Color(1, 0, 0, 1);  // the headline outline
    std::function<void()> OnInterSuccess;
    bool loadingNativeInter = false;
    float rotateSpeed = 100;  // degrees per second
    engine::Vector3 V3TopLeft, V3TopRight, V3BottomLeft, V3BottomRight;
    std::string colliderName = "Headline_Collider";

    void Update() override;
    void OnNativeLoaded();
    // A native interstitial's panel hides, then runs OnInterSuccess and goes.
    void OnNativeClose();
    // The close button counts down from totalCountDown and is usable after it.
    engine::Sequence ShowCloseButton();
    // The headline's box in world space (its rectangle stands for the box collider).
    void CalcPositons();
    // Outlines the headline's box on the child colliderName (made when missing).
    void DrawBox();
    void OnClickBanner() {}
};

} // namespace Pelko
