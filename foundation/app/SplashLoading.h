#pragma once
// The splash overlay: a full-screen panel with a message and a progress bar, shown while
// the main scene loads and again while an app-open ad is awaited. It lives for the whole
// run; `instance` is the overlay created last.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
} // namespace engine

class SplashLoading : public engine::Component {
public:
    static SplashLoading* instance() { return instance_.get(); }

    engine::Ref<engine::GameObject> content;            // default: the object of contentTransform
    engine::Ref<engine::Transform> contentTransform;    // default: the first child
    engine::Ref<engine::CanvasGroup> canvasGroup;       // on contentTransform
    engine::Ref<engine::GameObject> loadingObject;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Image> loadingImage;
    float elapsedTime = 0;  // s left before the overlay may hide itself
    bool isLoading = false;

    void Awake() override;
    void OnDestroy() override;

    static void ShowLoading(const std::string& message, float durationAutoHide, bool autoHide);
    static void HideLoading();
    void Show(const std::string& message, float durationAutoHide, bool autoHide);
    void Hide();

private:
    engine::Sequence ShowSequence(std::string message, float durationAutoHide, bool autoHide);
    engine::Sequence AutoHide(bool autoHide);
    static inline engine::Ref<SplashLoading> instance_;
};
