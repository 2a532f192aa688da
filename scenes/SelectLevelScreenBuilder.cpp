/*
 * The race set-up screen is assembled as an inactive tree: a full-screen panel holds two sliding
 * steps, one for the mode and one for the theme, with a Back button above both. A tile is a
 * clickable face whose select component stores the mode or theme it stands for and points at its
 * own button, frame and, for modes, lock parts. The finished tiles are then stored in the fields
 * of their step, and the steps in those of the screen. No click handler is attached here, so the
 * buttons do nothing until other code binds them through those fields.
 */
#include "scenes/SelectLevelScreenBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "scenes/ScreenKit.h"
#include "screens/ButtonModeSelect.h"
#include "screens/ButtonThemeSelect.h"
#include "screens/PopupSelectMode.h"
#include "screens/PopupSelectTheme.h"
#include "screens/UISelectLevel.h"

using namespace engine;
using namespace ScreenKit;

namespace SelectLevelScreenBuilder {
namespace {

constexpr Vector2 kModeTile{400, 500};
constexpr Vector2 kThemeTile{390, 330};
constexpr float kFrame = 10;

// An inner popup: a clear layer over the screen that slides in from the right and out to
// the left, with its own title.
template <typename T>
T* Step(Transform* parent, const char* name, const char* title) {
    // T has to offer the position and time fields set below. The step starts inactive inside a
    // screen that is inactive too, so both must be switched on before it shows.
    RectTransform* rt = UiFactory::MakeFull(name, parent);
    Label(rt, "Title", title, 90, {1600, 130}, {0, 380}, kAccent);
    auto* popup = rt->gameObject()->AddComponent<T>();
    popup->positionStart = MoveDirection::RightScreenEdge;
    popup->positionOut = MoveDirection::LeftScreenEdge;
    popup->timeAnimationIn = 0.35f;
    popup->timeAnimationOut = 0.3f;
    rt->gameObject()->SetActive(false);
    return popup;
}

struct ModeLook {
    ModeOption mode;
    const char* name;
    const char* glyph;
    Color face;
};

// Later children draw over earlier ones, so the order here matters: name and glyph, the strip with
// its text and coin, the lock shade, and the active frame on top of everything.
ButtonModeSelect* ModeTile(Transform* content, const ModeLook& look, const SpritePtr& lock, const SpritePtr& coin) {
    Image* face = UiFactory::MakePanel(ToString(look.mode), content, look.face, kModeTile);
    // The preferred size tells the row how much room the tile takes, and the row's fitter how wide
    // the content must be.
    face->gameObject()->AddComponent<LayoutElement>()->preferredWidth = kModeTile.x;
    face->gameObject()->GetComponent<LayoutElement>()->preferredHeight = kModeTile.y;
    Transform* t = face->transform();
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    auto* tile = face->gameObject()->AddComponent<ButtonModeSelect>();
    tile->mode = look.mode;
    tile->button = button;

    Label(t, "Name", look.name, 58, {380, 90}, {0, 180});
    Label(t, "Glyph", look.glyph, 170, {380, 220}, {0, 30}, Color(1, 1, 1, 0.9f));
    Image* strip = UiFactory::MakePanel("Strip", t, Color(0, 0, 0, 0.35f), {400, 90}, {0, -190});
    // Decorations do not take raycasts, so a click anywhere on the tile reaches the face that
    // carries the button.
    strip->raycastTarget = false;
    // The text starts empty and the coin hidden; both are reached later through the tile's fields.
    tile->unlockText = Label(t, "UnlockText", "", 40, {380, 80}, {0, -190});
    Image* gold = UiFactory::MakePanel("GoldIcon", t, Color(1, 0.82f, 0.2f, 1), {48, 48}, {-150, -190});
    gold->sprite = coin;
    gold->raycastTarget = false;
    gold->gameObject()->SetActive(false);
    tile->goldIcon = gold->gameObject();

    // The shade covers y -160 to 250, the tile's top edge, and leaves the bottom 90 units clear so
    // the unlock text at -190 stays readable on a locked tile. The padlock is its child, so
    // switching lockObj hides both.
    Image* shade = UiFactory::MakePanel("Lock", t, Color(0.02f, 0.02f, 0.04f, 0.62f), {400, 410}, {0, 45});
    shade->raycastTarget = false;
    Image* padlock = UiFactory::MakePanel("Padlock", shade->transform(), Color(0.9f, 0.9f, 0.95f, 1), {130, 130});
    padlock->sprite = lock;
    padlock->raycastTarget = false;
    tile->lockObj = shade->gameObject();

    tile->activeImg = Frame(t, kModeTile, kFrame, kAccent);
    tile->activeImg->SetActive(false);
    return tile;
}

PopupSelectMode* BuildModes(Transform* screen) {
    auto* p = Step<PopupSelectMode>(screen, "PopupSelectMode", "CHOOSE A MODE");
    Image* view = UiFactory::MakePanel("Viewport", p->transform(), Color(0, 0, 0, 0.18f), {1760, 560}, {0, -10});
    // The mask cuts off the tiles that reach beyond the viewport while the row scrolls.
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    RectTransform* content = UiFactory::MakeRect("Content", view->transform(), {0, 0.5f}, {0, 0.5f}, {0, 540});
    // With anchor and pivot at the left middle, the content grows to the right only and the first
    // tile stays at the left edge when the width changes.
    content->SetPivot({0, 0.5f});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 30;
    row->padding = {20, 20, 20, 20};
    row->childAlignment = TextAnchor::MiddleLeft;
    // Without forced expansion the tiles keep their preferred size instead of being stretched over
    // spare room.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    // The fitter replaces the starting width of 0. Five tiles need 5 * 400 + 4 * 30 + 2 * 20 =
    // 2160 units, so 400 of them scroll behind the 1760 wide viewport.
    content->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    scroll->viewport = view->rectTransform();
    p->scrollRect = scroll;
    p->contentPanel = content;
    p->viewport = view->rectTransform();

    // Drawn once here and shared by all the tiles.
    SpritePtr lock = Draw(Picture::Lock), coin = Draw(Picture::Coin);
    // The calls below pick entries by index, so this order and those calls have to change
    // together. The order of the calls sets the order in the row.
    const ModeLook looks[] = {
        {ModeOption::Mission, "MISSION", "\u2691", Color(0.16f, 0.42f, 0.85f, 1)},
        {ModeOption::Endless, "ENDLESS", "\u221E", Color(0.55f, 0.25f, 0.78f, 1)},
        {ModeOption::Challenge, "CHALLENGE", "\u2605", Color(0.85f, 0.45f, 0.12f, 1)},
        {ModeOption::Dual, "DUEL", "\u2694", Color(0.78f, 0.18f, 0.22f, 1)},
        {ModeOption::CommingSoon, "MORE MODES", "?", Color(0.3f, 0.33f, 0.4f, 1)},
    };
    p->missionBtn = ModeTile(content, looks[0], lock, coin);
    p->endlessBtn = ModeTile(content, looks[1], lock, coin);
    p->challengeBtn = ModeTile(content, looks[2], lock, coin);
    p->dualBtn = ModeTile(content, looks[3], lock, coin);
    p->commingSoonList.emplace_back(ModeTile(content, looks[4], lock, coin));
    return p;
}

PopupSelectTheme* BuildThemes(Transform* screen) {
    auto* p = Step<PopupSelectTheme>(screen, "PopupSelectTheme", "CHOOSE A THEME");
    struct ThemeLook {
        ThemeOption theme;
        const char* name;
        Color top, bottom, disc;
    };
    const ThemeLook looks[] = {
        {ThemeOption::Day, "DAY", Color(0.25f, 0.55f, 0.95f, 1), Color(0.75f, 0.88f, 1, 1), Color(1, 0.95f, 0.6f, 1)},
        {ThemeOption::Sunset, "SUNSET", Color(0.35f, 0.2f, 0.5f, 1), Color(1, 0.55f, 0.25f, 1), Color(1, 0.8f, 0.3f, 1)},
        {ThemeOption::Night, "NIGHT", Color(0.02f, 0.03f, 0.1f, 1), Color(0.1f, 0.14f, 0.3f, 1), Color(0.9f, 0.92f, 1, 1)},
        {ThemeOption::Fog, "FOG", Color(0.62f, 0.65f, 0.7f, 1), Color(0.82f, 0.84f, 0.86f, 1), Color(1, 1, 1, 0)},
    };
    // A step of 430 puts the tiles at x -645, -215, 215 and 645, centred and 1680 wide in all. The
    // factor 1.5 is half of the three gaps between four tiles; another number of themes needs
    // another factor.
    const float step = kThemeTile.x + 40;
    float x = -1.5f * step;
    for (const ThemeLook& look : looks) {
        Image* face = UiFactory::MakePanel(ToString(look.theme), p->transform(), Color::white, kThemeTile, {x, 90});
        face->sprite = Sky(look.top, look.bottom, look.disc);
        x += step;
        auto* button = face->gameObject()->AddComponent<Button>();
        button->targetGraphic = face;
        auto* tile = face->gameObject()->AddComponent<ButtonThemeSelect>();
        tile->themeOption = look.theme;
        tile->button = button;
        // Half the tile's height down and 40 up puts the strip's centre at -125, so its 80 units
        // end exactly at the tile's bottom edge. The name uses the same box.
        Image* strip = UiFactory::MakePanel("Strip", face->transform(), Color(0, 0, 0, 0.45f), {kThemeTile.x, 80},
                                            {0, -kThemeTile.y / 2 + 40});
        strip->raycastTarget = false;
        Label(face->transform(), "Name", look.name, 50, {kThemeTile.x, 80}, {0, -kThemeTile.y / 2 + 40});
        tile->activeImg = Frame(face->transform(), kThemeTile, kFrame, kAccent);
        tile->activeImg->SetActive(false);
        p->themeList.emplace_back(tile);
    }
    p->oneWayBtn = UiFactory::MakeButton("OneWay", p->transform(), "ONE WAY", kBig, {-280, -280}, nullptr);
    p->twoWayBtn = UiFactory::MakeButton("TwoWay", p->transform(), "TWO WAY", kBig, {280, -280}, nullptr, kBlue);
    Label(p->transform(), "Hint", "Traffic in your direction only, or oncoming too", 40, {1400, 70}, {0, -400}, kDim);
    // Added after the tiles and buttons, so it draws over them; it starts hidden and its check
    // mark goes with it.
    Image* marker = UiFactory::MakePanel("SelectWayIcon", p->transform(), Color(1, 1, 1, 1), {64, 64}, {196, 40});
    marker->raycastTarget = false;
    Label(marker->transform(), "Check", "\u2714", 48, {64, 64}, {0, 0}, kGreen);
    marker->gameObject()->SetActive(false);
    p->selectWayIcon = marker->rectTransform();
    return p;
}

} // namespace

UISelectLevel* Build(Transform* canvas) {
    auto* s = Screen<UISelectLevel>(canvas, "UISelectLevel");
    // Both steps come before Back: they fill the whole screen, and Back must lie above them.
    s->selectMode = BuildModes(s->transform());
    s->selectTheme = BuildThemes(s->transform());
    // A rectangle of no size pinned to the top left corner keeps the button there when the canvas
    // changes shape. Its 220x100 then span 40 to 260 from the left and 30 to 130 from the top.
    RectTransform* corner = UiFactory::MakeRect("BackCorner", s->transform(), {0, 1}, {0, 1}, {0, 0}, {150, -80});
    s->backBtn = UiFactory::MakeButton("Back", corner, "BACK", {220, 100}, {0, 0}, nullptr, kBlue);
    s->backButtons.emplace_back(s->backBtn.get());  // Esc
    return s;
}

} // namespace SelectLevelScreenBuilder
