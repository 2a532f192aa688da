/*
 * Builds the consent panel from UI objects and turns a button press into a stored choice followed
 * by the dismissal callback. The public calls queue their work on the main thread, where the
 * consent state decides between showing the form and answering at once. The handles of the form
 * that is up sit in one shared record, which Show fills and Close empties, so there is one form at
 * a time.
 */
#include "sdk/consent/ConsentForm.h"

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>

using namespace engine;

namespace sdk {
namespace {

constexpr int kSortingOrder = 32000;  // above every game canvas and the ads overlay

// Empty handles mean that no form is up; IsShowing and Choose rely on this.
struct Shown {
    Ref<GameObject> root;
    Ref<Button> consent, decline;
};
Shown g_shown;  // main thread only

RectTransform* Rect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                    Vector2 position) {
    GameObject* o = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = RectTransform::Of(o->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(const char* name, Transform* parent, const std::string& text, int fontSize, Vector2 size,
            Vector2 position, FontStyle style = FontStyle::Normal) {
    RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->fontStyle = style;
    t->color = Color(0.12f, 0.13f, 0.16f, 1);
    t->alignment = TextAnchor::MiddleCenter;
    // Labels take no pointer hits, so a press on a caption lands on the button's background image.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(const char* name, Transform* parent, const std::string& caption, Vector2 position, Color color,
                   Color captionColor) {
    RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {380, 96}, position);
    auto* bg = rt->gameObject()->AddComponent<Image>();
    bg->color = color;
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    Text* t = Label("Caption", rt, caption, 40, {380, 96}, {0, 0}, FontStyle::Bold);
    // Replaces the dark text colour that Label sets, which would suit only a light button.
    t->color = captionColor;
    return b;
}

void Close() {
    if (GameObject* o = g_shown.root.get()) Destroy(o);
    // Clearing the record at once makes IsShowing and Choose report no form, whether or not the
    // destroyed object is already gone.
    g_shown = {};
}

void Show(ConsentForm::Dismissed onDismissed) {
    // A form still up is replaced without a choice being stored and without its dismissal callback
    // being run.
    Close();
    GameObject* root = GameObject::CreateWith<RectTransform>("ConsentForm");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;

    // The backdrop takes every pointer, so nothing under the form can be pressed.
    RectTransform* shade = Rect("Backdrop", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.72f);

    RectTransform* panel = Rect("Panel", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1100, 600}, {0, 0});
    panel->gameObject()->AddComponent<Image>()->color = Color(0.97f, 0.97f, 0.98f, 1);
    Label("Title", panel, "Your privacy choices", 56, {1000, 90}, {0, 205}, FontStyle::Bold);
    Text* body = Label("Body", panel,
                       "Turbolane shows ads to stay free. With your consent, our ad partners may use "
                       "data from this device to show ads that suit you and to measure them. Without "
                       "it you still get ads, just not personalised ones. Your choice is kept on this "
                       "device.",
                       34, {980, 240}, {0, 20});
    body->alignment = TextAnchor::UpperCenter;

    // The closure is copied into both buttons' listeners. Sharing one callback through the pointer
    // means that taking it out for one button empties it for the other, so it runs at most once.
    auto shared = std::make_shared<ConsentForm::Dismissed>(std::move(onDismissed));
    auto choose = [shared](bool consented) {
        // The order matters: the choice is stored and the form closed before the callback runs, so
        // the callback sees the status Obtained and no form. Closing after the callback would also
        // take down a form the callback had just opened.
        ConsentInformation::StoreChoice(consented);
        Close();
        // Take the callback out first: it may open another form.
        ConsentForm::Dismissed cb = std::move(*shared);
        *shared = nullptr;
        if (cb) cb(std::nullopt);
    };
    // Buttons 380 wide centred at -220 and 220 cover -410 to -30 and 30 to 410, leaving a gap of
    // 60 inside a panel that reaches 550 to each side.
    Button* decline = MakeButton("DoNotConsent", panel, "Do not consent", {-220, -190}, Color(0.86f, 0.87f, 0.9f, 1),
                                 Color(0.12f, 0.13f, 0.16f, 1));
    Button* consent =
        MakeButton("Consent", panel, "Consent", {220, -190}, Color(0.1f, 0.42f, 0.9f, 1), Color::white);
    decline->onClick.AddPersistentListener([choose] { choose(false); });
    consent->onClick.AddPersistentListener([choose] { choose(true); });
    g_shown = {Ref<GameObject>(root), Ref<Button>(consent), Ref<Button>(decline)};
}

} // namespace

void ConsentForm::LoadAndShowConsentFormIfRequired(Dismissed onDismissed) {
    MainThreadDispatcher::Enqueue([cb = std::move(onDismissed)]() mutable {
        // The status is read when the queued call runs, so an update that finishes in between
        // counts. Unknown dismisses without an error, just as NotRequired and Obtained do.
        if (ConsentInformation::GetConsentStatus() == ConsentStatus::Required) Show(std::move(cb));
        else if (cb) cb(std::nullopt);
    });
}

void ConsentForm::ShowPrivacyOptionsForm(Dismissed onDismissed) {
    MainThreadDispatcher::Enqueue([cb = std::move(onDismissed)]() mutable {
        // This tests the privacy requirement, not the consent status: StoreChoice leaves the
        // requirement at Required, which lets a player who has already chosen open the form again.
        if (ConsentInformation::GetPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required)
            Show(std::move(cb));
        else if (cb)
            cb(FormError{3, "Privacy options are not required here"});
    });
}

bool ConsentForm::IsShowing() { return g_shown.root.get() != nullptr; }

bool ConsentForm::Choose(bool consent) {
    // Goes through the button itself, so storing, closing and the callback follow the same path as
    // for a player's press.
    Button* b = consent ? g_shown.consent.get() : g_shown.decline.get();
    if (!b) return false;
    b->Press();
    return true;
}

} // namespace sdk
