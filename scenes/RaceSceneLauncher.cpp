/*
 * Turns a requested mode and level into a running race. Launch makes the persistent services, then
 * an object whose sequence waits for the data to load, has PrepareRace write the level and mode,
 * hands that object to the driver and loads the race scene by name. The order matters: PrepareRace
 * works on loaded data, and whatever must outlive the scene change has to be marked persistent
 * before it. ParseRace stands apart: it reads text into a request and builds nothing.
 */
#include "scenes/RaceSceneLauncher.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/Catalogue.h"
#include "foundation/data/DataManager.h"
#include "race/camera/CurvedWorld.h"
#include "race/core/UIIngameController.h"
#include "race/world/AIGameLevel.h"
#include "scenes/RaceScene.h"
#include "scenes/TutorialOverlayBuilder.h"
#include "scenes/UiFactory.h"
#include "vehicle/physics/InputManager.h"
#include "vehicle/audio/AudioListenerTarget.h"
#include "vehicle/audio/SoundFX.h"

using engine::Log;

namespace RaceSceneLauncher {
namespace {

template <typename T>
T* Service(const char* name) {
    // The service gets a root object of its own that survives scene loads, so the pointers kept in
    // Services stay good when the race scene replaces the current one.
    engine::GameObject* o = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(o);
    return o->AddComponent<T>();
}

// Runs the load, the level set-up and the scene load in order.
class RaceLaunch : public engine::Component {
public:
    // Launch fills these three right after adding the component; they have to be in place before
    // Start runs the sequence that reads them.
    RaceRequest request;
    Services services;
    std::function<void(engine::GameObject*)> driver;

    void Start() override { StartSequence(Run()); }

    engine::Sequence Run() {
        // Without a data hub there is nothing to wait for, and PrepareRace then skips the levels
        // as well.
        if (DataManager* dm = services.data) co_await dm->DOLoad();
        std::string scene = PrepareRace(services, request);
        Log::Info("[RaceSceneLauncher] " + std::string(ToString(request.mode)) + " level " +
                  std::to_string(request.level) + " in " + scene);
        // The driver comes before the scene load; this object is persistent, so what it adds here
        // is still there in the race.
        if (driver) driver(gameObject());
        if (!engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single)) {
            Log::Error("[RaceSceneLauncher] no race scene '" + scene + "'");
            engine::Application::RequestQuit();
        }
    }
};

} // namespace

// The level is checked before the mode, and a rejected mode leaves the level already written, so
// use the result only after true. Text with no colon means level 1: "endless" reads as
// "endless:1". "mission:", "mission:3x" and "mission:0" all fail: no digits, characters left over,
// and below 1. A number too big for an int fails through the error code.
bool ParseRace(std::string_view text, RaceRequest& out, std::string& error) {
    size_t colon = text.find(':');
    std::string_view mode = text.substr(0, colon);
    std::string_view level = colon == std::string_view::npos ? std::string_view("1") : text.substr(colon + 1);
    int n = 0;
    auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), n);
    if (ec != std::errc() || end != level.data() + level.size() || n < 1) {
        error = "the level must be a whole number from 1 on, got '" + std::string(level) + "'";
        return false;
    }
    out.level = n;
    if (mode == "mission") out.mode = ModeOption::Mission;
    else if (mode == "endless") out.mode = ModeOption::Endless;
    else if (mode == "special") out.mode = ModeOption::Special;
    else if (mode == "challenge") out.mode = ModeOption::Challenge;
    else if (mode == "event") out.mode = ModeOption::Event;
    else if (mode == "dual") out.mode = ModeOption::Dual;
    else {
        error = "the mode must be mission, endless, special, challenge, event or dual, got '" + std::string(mode) + "'";
        return false;
    }
    return true;
}

Services BuildServices(bool loadSounds) {
    Services s;
    // The rival's tuning sizes the hub's draw-flag lists, so it comes first.
    auto* rivalLevel = Service<AIGameLevel>("AIGameLevel");
    // Only the rival's random list is taken from this local catalogue; if the load fails, the list
    // stays as it was.
    Catalogue authored;
    if (authored.Load()) rivalLevel->aiDiffRandomList = authored.aiDiffRandomList;
    rivalLevel->UseAuthoredCurves();
    s.data = Service<DataManager>("DataManager");
    auto* curved = Service<CurvedWorld>("CurvedWorld");
    Service<AudioListenerTarget>("AudioListenerTarget");
    auto* fx = Service<SoundFX>("SoundFX");
    if (loadSounds) fx->LoadClips();
    // The HUD with its race buttons and the countdown it times the start with; its other
    // widgets are optional and left out here.
    engine::Engine::Current()->BeginBuild(nullptr);
    auto* buttons = Service<KRT::InputManager>("RaceButtons");
    engine::Canvas* canvas = UiFactory::MakeCanvas("HudCanvas", 10);
    // Only the canvas is marked persistent; the HUD and the countdown panel are its children and
    // go with it.
    engine::DontDestroyOnLoad(canvas->gameObject());
    s.hud = engine::GameObject::Create("UIIngameController", canvas->transform())->AddComponent<UIIngameController>();
    s.hud->inputManager = buttons;
    engine::Image* panel = UiFactory::MakePanel("CountDownPannel", canvas->transform(), engine::Color(0, 0, 0, 0.35f),
                                                {520, 260});
    s.hud->countDownPannel = panel->gameObject();
    s.hud->countDownText = UiFactory::MakeLabel("CountDownText", panel->transform(), "", 160, {500, 240});
    panel->gameObject()->SetActive(false);
    engine::Engine::Current()->EndBuild();
    s.game = Service<GameManager>("GameManager");
    // Only its fields and result handlers are wanted; its start-up stays off.
    s.game->SetEnabled(false);
    s.game->dataManager = s.data;
    s.game->curvedWorld = curved;
    return s;
}

// The returned scene follows the mode worked out here, which can differ from the requested one:
// "mission:5" sets level 5, and since 5 divides by 5 the app flow gets Special. Either service may
// be null and its half is skipped. Endless writes no level.
std::string PrepareRace(const Services& services, const RaceRequest& request) {
    DataManager* dm = services.data;
    GameManager* gm = services.game;
    ModeOption mode = request.mode;
    if (dm) {
        GameData& data = dm->_gameData;
        switch (request.mode) {
        case ModeOption::Mission: data.currentLevel = request.level; break;
        // "special:2" becomes level 10, so the test on multiples of five below keeps it Special.
        case ModeOption::Special: data.currentLevel = 5 * request.level; break;
        case ModeOption::Challenge: data.currentLevelChallenge = request.level; break;
        case ModeOption::Event:
            data.currentLevelEvent = request.level;
            dm->_currentLevelEventIndex = request.level;
            break;
        case ModeOption::Dual: data.currentLevelDual = request.level; break;
        default: break;
        }
        // The rival's car, as the race flow picks it when it loads such a race.
        if (mode == ModeOption::Dual) dm->PickNewCarAiModel();
        else if (mode == ModeOption::Event) dm->PickNewCarAiModelForEvent();
        if (mode == ModeOption::Mission || mode == ModeOption::Special) {
            dm->levelResultDatas->totalMissionPlay += 1;
            mode = data.currentLevel % 5 == 0 ? ModeOption::Special : ModeOption::Mission;
        }
    }
    if (gm) {
        // Takes the adjusted mode, not the request's, so this has to follow the data block.
        gm->currentMode = mode;
        gm->currentTheme = ThemeOption::Day;
        gm->isOneWay = false;
        gm->_isOnRace = true;
        if (mode == ModeOption::Event || mode == ModeOption::Dual) gm->PickNewFakePlayer();
    }
    return mode == ModeOption::Event ? "event_day" : "city_day";
}

void Launch(const RaceRequest& request, std::function<void(engine::GameObject*)> driver) {
    // The scene is looked up by name later, so the names must be in the build list first.
    RegisterRaceScenes();
    Services services = BuildServices(true);
    // A race from the command line teaches as the game does; the tests' races leave the
    // lesson out unless they ask for it.
    TutorialOverlayBuilder::BuildIngame(services.hud, services.hud->transform());
    engine::GameObject* o = engine::GameObject::Create("RaceLauncher");
    engine::DontDestroyOnLoad(o);
    auto* launch = o->AddComponent<RaceLaunch>();
    launch->request = request;
    launch->services = services;
    launch->driver = std::move(driver);
}

} // namespace RaceSceneLauncher
