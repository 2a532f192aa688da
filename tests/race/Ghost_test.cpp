// The ghost recorder and replay on the virtual clock: one shot per physics step, a
// replay that shows shots 1..N-1 and then hides the ghost, the file's exact keys, the
// fallbacks when a recording is missing or broken, refused names, a failed write that
// leaves the old file whole, and the built-in recording.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonMap.h"
#include "engine/io/Resources.h"
#include "race/core/GhostData.h"
#include "race/core/GhostManager.h"
#include "race/core/GhostRecord.h"
#include "race/core/GhostReplay.h"

using engine::Quaternion;
using engine::Vector3;
namespace fs = std::filesystem;

namespace {

// Drives a moving object past the ghost recorder, then plays the result back, in an engine whose
// frames are stepped by hand. The recorder gathers poses in framesList and saves them as a text
// file in the persistent data folder; the replay loads that file, or a built-in resource, into
// lastReplayList and moves a ghost made from a registered template. Much of this hangs on
// process-wide settings (data path, resource roots, fixed step, fault hook), so the fixture sets
// them before each test and restores the paths, the roots and the hook after it.
constexpr float kStep = 0.02f;

// Moves its object 1 m along z each physics step, before the ghost manager's step.
struct Mover : engine::Component {
    int steps = 0;
    // The count goes up before the pose is set, so after step k the object stands at z = k and is
    // turned k degrees. The tests work out each expected shot from that.
    void FixedUpdate() override {
        ++steps;
        transform()->SetPositionAndRotation(Vector3(0.5f, 0.0f, static_cast<float>(steps)),
                                            engine::Quat::Euler(0.0f, static_cast<float>(steps), 0.0f));
    }
};

// Notes where the ghost is after each of the ghost manager's steps.
struct Watcher : engine::Component {
    engine::Ref<GhostReplay> replay;
    std::vector<float> z;  // the ghost's z, or -1 once it is hidden
    void FixedUpdate() override {
        // Nothing is noted until a ghost exists, so z[0] belongs to the first step of the replay.
        // Real positions here start at 1 or more, which keeps -1 free to mean hidden.
        engine::GameObject* g = replay ? replay->theGhost.get() : nullptr;
        if (g) z.push_back(g->activeSelf() ? g->transform()->position().z : -1.0f);
    }
};

class Ghosts : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders; the removal below clears what an earlier run with the same name left.
        root_ = fs::temp_directory_path() / ("turbolane-ghosts-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(data());
        fs::create_directories(res() / "GhostReplays");
        engine::Application::SetPersistentDataPath(data());
        // The temporary root begins empty and takes the recordings a test writes; the source
        // tree's root supplies the built-in one.
        engine::Resources::SetRoots({res(), std::string(TURBOLANE_SOURCE_DIR) + "/resources"});
        engine_ = std::make_unique<engine::Engine>();
        engine::Time::SetFixedDeltaTime(kStep);
        // Mover must run before the manager and Watcher after it. With the manager first, a shot
        // would hold the pose of the step before, and the expected positions would be off by one.
        engine_->SetExecutionOrder<Mover>(-10);
        engine_->SetExecutionOrder<Watcher>(10);
        // A bare object with no mesh is enough, and it stays at the origin until the replay moves
        // it.
        engine_->RegisterTemplate("TestGhost", [](engine::Transform* p) { return engine::GameObject::Create("TestGhost", p); });
        engine::GameObject* o = engine::GameObject::Create("GhostManager");
        manager = o->AddComponent<GhostManager>();
        recorder = o->AddComponent<GhostRecord>();
        replay = o->AddComponent<GhostReplay>();
        manager->recorder = recorder;
        manager->replay = replay;
        manager->isPlay = true;
    }
    void TearDown() override {
        // The hook is set through a static call, so one left behind by a test would go on failing
        // the saves of later tests.
        engine::AtomicFile::SetFaultHookForTests({});
        engine_.reset();
        engine::Application::ResetPersistentDataPath();
        engine::Resources::SetRoots({});
        fs::remove_all(root_);
    }
    // Nested two deep on purpose of the name checks: a name such as "../up" would land in
    // root_/data, still inside the temporary tree, where a test can count the entries.
    fs::path data() const { return root_ / "data" / "save"; }
    fs::path res() const { return root_ / "res"; }
    // The stream is a temporary, closed at the end of the statement, so the text is on file before
    // the next call reads it. Empty text still creates an empty file.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Frame length and fixed step are both kStep, so a frame amounts to about one physics step.
    // Tests that need the exact number count it with Mover.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame(kStep);
    }
    // A one-shot list that a failed load must leave in place.
    void LoadPrevious() {
        ASSERT_TRUE(replay->LoadFromJson(R"({"ghostShots":[{"timeMark":7,"posMark":{"x":1,"y":2,"z":3}}]})"));
    }
    // The time mark 7 is the fingerprint: the files that the load cases write use 1 and 2, so a
    // list that came from one of them cannot pass for this one. The size check comes before
    // front(), which needs a non-empty list.
    bool KeptPrevious() const {
        return replay->lastReplayList && replay->lastReplayList->size() == 1 && replay->lastReplayList->front().timeMark == 7.0f;
    }

    fs::path root_;
    std::unique_ptr<engine::Engine> engine_;
    GhostManager* manager = nullptr;
    GhostRecord* recorder = nullptr;
    GhostReplay* replay = nullptr;
};

} // namespace

TEST_F(Ghosts, ARecordingOfNStepsReplaysAsNMinusOneShotsThenTheGhostHides) {
    auto* mover = engine::GameObject::Create("Car")->AddComponent<Mover>();
    // These frames move the game clock on before recording starts, which the check on the first
    // time mark below relies on.
    Steps(3);
    const int before = mover->steps;
    ASSERT_TRUE(recorder->StartRecordingGhost(mover->transform(), "lap"));
    Steps(12);
    manager->StopRecord();
    // Counted from the mover, not taken as 12, because a frame need not run exactly one physics
    // step.
    const int n = mover->steps - before;
    ASSERT_GE(n, 10);
    ASSERT_EQ(recorder->framesList.size(), static_cast<size_t>(n)) << "one shot per physics step";
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(recorder->framesList[i].posMark, Vector3(0.5f, 0.0f, static_cast<float>(before + 1 + i)));
        // The mover still has its last pose, before + n degrees, and shot i was taken at before +
        // 1 + i. With n = 12, shot 0 is 11 degrees away and shot 11 is 0.
        EXPECT_NEAR(engine::Quat::Angle(recorder->framesList[i].rotMark, mover->transform()->rotation()),
                    static_cast<float>(n - 1 - i), 1e-2f);
    }
    // Milliseconds on a clock that starts at the game time and runs with the frames.
    EXPECT_NEAR(recorder->framesList[1].timeMark - recorder->framesList[0].timeMark, 20.0f, 0.5f);
    // A clock that began with the recording would mark the first shot at about 20 ms; one that
    // carries on from the game time is past the 60 ms of the three earlier frames.
    EXPECT_GT(recorder->framesList[0].timeMark, 3 * 20.0f);
    ASSERT_TRUE(fs::exists(data() / "lap.txt"));

    engine::DestroyImmediate(mover->gameObject());
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<Watcher>();
    watcher->replay = replay;
    manager->StartReplay("TestGhost", "lap");
    ASSERT_TRUE(replay->playRecording);
    // The ghost hides on step n; the spare frames make up for any that ran no physics step.
    Steps(n + 3);
    ASSERT_GE(watcher->z.size(), static_cast<size_t>(n));
    // Shot 0 is never shown, as the first step already moves on to shot 1. With before at 3, z[0]
    // is 5, and the last shot, n - 1, appears in z[n - 2].
    for (int i = 1; i < n; ++i)
        EXPECT_EQ(watcher->z[i - 1], static_cast<float>(before + 1 + i)) << "step " << i << " shows shot " << i;
    EXPECT_EQ(watcher->z[n - 1], -1.0f) << "hidden on step N";
    EXPECT_FALSE(replay->playRecording);
    EXPECT_FALSE(replay->theGhost->activeSelf());
    EXPECT_NE(replay->theGhost.get(), nullptr) << "hidden, not destroyed";
}

TEST_F(Ghosts, WithIsPlayOffNeitherTheRecordingNorTheReplayAdvances) {
    manager->isPlay = false;
    auto* car = engine::GameObject::Create("Car");
    manager->StartRecord(car->transform(), "idle");
    Steps(5);
    // Starting is not held back by isPlay, only the taking of shots is: the flag goes up while the
    // list stays empty.
    EXPECT_TRUE(recorder->recordingFrame);
    EXPECT_TRUE(recorder->framesList.empty());
    // Written by hand, since the recording above was not stopped and saved. The first replay step
    // would show the second shot, at z = 9, so a ghost still at 0 has not been stepped.
    Write(data() / "idle.txt", R"({"ghostShots":[{"timeMark":1},{"timeMark":2,"posMark":{"x":0,"y":0,"z":9}}]})");
    manager->StartReplay("TestGhost", "idle");
    Steps(5);
    EXPECT_EQ(replay->replayIndex, 0);
    EXPECT_TRUE(replay->playRecording);
    EXPECT_EQ(replay->theGhost->transform()->position().z, 0.0f);
}

TEST_F(Ghosts, TheFileHoldsExactlyTheRecordingKeysAndReadsBackTheSame) {
    recorder->currentPath = "keys";
    GhostShot a;
    // These numbers have exact binary forms, so they can be compared with plain equality after the
    // trip through text.
    a.timeMark = 12.5f;
    a.posMark = Vector3(1.25f, -2.0f, 300.75f);
    a.rotMark = engine::Quat::Euler(0.0f, 30.0f, 0.0f);
    GhostShot b = a;
    b.timeMark = 32.5f;
    recorder->framesList = {a, b};
    ASSERT_TRUE(recorder->SaveGhostToFile());

    nlohmann::json j = nlohmann::json::parse(Read(data() / "keys.txt"));
    // Comparing whole sets makes an extra key fail as surely as a missing one, whatever their
    // order in the file.
    auto keys = [](const nlohmann::json& o) {
        std::set<std::string> k;
        for (auto it = o.begin(); it != o.end(); ++it) k.insert(it.key());
        return k;
    };
    using Keys = std::set<std::string>;
    EXPECT_EQ(keys(j), Keys({"ghostShots"}));
    ASSERT_EQ(j["ghostShots"].size(), 2u);
    const nlohmann::json& s = j["ghostShots"][0];
    EXPECT_EQ(keys(s), Keys({"timeMark", "posMark", "rotMark"}));
    EXPECT_EQ(keys(s["posMark"]), Keys({"x", "y", "z"}));
    EXPECT_EQ(keys(s["rotMark"]), Keys({"x", "y", "z", "w"}));
    EXPECT_EQ(s["timeMark"].get<double>(), 12.5);
    EXPECT_EQ(s["posMark"]["z"].get<double>(), 300.75);
    EXPECT_FLOAT_EQ(s["rotMark"]["w"].get<float>(), a.rotMark.w);

    ASSERT_TRUE(replay->loadFromFile("keys"));
    ASSERT_TRUE(replay->lastReplayList);
    ASSERT_EQ(replay->lastReplayList->size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const GhostShot& got = (*replay->lastReplayList)[i];
        const GhostShot& want = recorder->framesList[i];
        EXPECT_EQ(got.timeMark, want.timeMark);
        EXPECT_EQ(got.posMark, want.posMark);
        EXPECT_EQ(got.rotMark, want.rotMark);
    }
    for (const auto& e : fs::directory_iterator(data()))
        EXPECT_EQ(e.path().filename(), "keys.txt") << "no temporary file left behind";
}

// Where a recording is looked for, and what a broken one leaves: the list loaded before.
TEST_F(Ghosts, ALoadTakesTheFileElseTheResourceAndAFailedOneKeepsThePreviousList) {
    // Two shots, against one in the file that competes with it, so the size of the loaded list
    // tells which source was used. The cases keep pointers into this string, so it has to outlive
    // them.
    const std::string one = R"({"ghostShots":[{"timeMark":1},{"timeMark":2}]})";
    // Null and "" differ: null leaves the file out, "" puts an empty one there. The shots count is
    // read only when loads is true.
    struct Case {
        const char* what;
        const char* file;      // text of "<data>/g.txt"; null: none
        const char* resource;  // text of "GhostReplays/g.txt"; null: none
        bool loads;
        size_t shots;
    };
    // The "not JSON" case has a good resource beside it and still fails: the resource stands in
    // for an absent file, not for a broken one.
    const Case cases[] = {
        {"the file wins over the resource", R"({"ghostShots":[{"timeMark":1}]})", one.c_str(), true, 1},
        {"no file: the built-in one", nullptr, one.c_str(), true, 2},
        {"neither", nullptr, nullptr, false, 0},
        {"an empty list is a recording", R"({"ghostShots":[]})", nullptr, true, 0},
        {"unknown keys are passed over", R"({"ghostShots":[{"timeMark":1,"speed":3}],"by":"me"})", nullptr, true, 1},
        {"not JSON", R"({"ghostShots":[{"timeMark":)", one.c_str(), false, 0},
        {"not an object", "[1,2]", nullptr, false, 0},
        {"shots of the wrong kind", R"({"ghostShots":5})", nullptr, false, 0},
        {"a shot with a bad number", R"({"ghostShots":[{"timeMark":1},{"timeMark":"soon"}]})", nullptr, false, 0},
        {"a shot with a bad position", R"({"ghostShots":[{"posMark":{"x":null}}]})", nullptr, false, 0},
        {"an empty file", "", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(data() / "g.txt");
        fs::remove(res() / "GhostReplays" / "g.txt");
        if (c.file) Write(data() / "g.txt", c.file);
        if (c.resource) Write(res() / "GhostReplays" / "g.txt", c.resource);
        // Loaded afresh for each case, because a case that loads replaces the list.
        ASSERT_NO_FATAL_FAILURE(LoadPrevious());
        engine::LogCapture log;
        EXPECT_EQ(replay->loadFromFile("g"), c.loads);
        if (c.loads) {
            ASSERT_TRUE(replay->lastReplayList);
            EXPECT_EQ(replay->lastReplayList->size(), c.shots);
        } else {
            EXPECT_TRUE(KeptPrevious());
            if (c.file) {
                EXPECT_TRUE(log.Contains("[GhostReplay] not a recording"));
            }
        }
    }
    // A name that is a folder cannot be read: a failed load too.
    fs::remove(data() / "g.txt");
    // No list is loaded again here, so the check below needs the last case in the table to be one
    // that fails. A case that loads, added at the end, would break it.
    fs::create_directories(data() / "g.txt");
    engine::LogCapture log;
    EXPECT_FALSE(replay->loadFromFile("g"));
    EXPECT_TRUE(KeptPrevious());
    EXPECT_TRUE(log.Contains("[GhostReplay] could not read"));
}

TEST_F(Ghosts, AReplayWithAnEmptyListOrAMissingOneStopsOrPlaysThePrevious) {
    // Nothing loaded and nothing found: no ghost.
    manager->StartReplay("TestGhost", "nowhere");
    // Has to come first in this test: once a list has been loaded, a missing name replays that
    // list, as the last block shows.
    EXPECT_FALSE(replay->playRecording);
    EXPECT_EQ(replay->theGhost.get(), nullptr);
    // An unknown template: no ghost either.
    Write(data() / "empty.txt", R"({"ghostShots":[]})");
    manager->StartReplay("NoSuchTemplate", "empty");
    EXPECT_FALSE(replay->playRecording);
    // An empty recording makes the ghost and hides it on the first step.
    manager->StartReplay("TestGhost", "empty");
    ASSERT_TRUE(replay->playRecording);
    engine::GameObject* first = replay->theGhost.get();
    Steps(1);
    EXPECT_FALSE(replay->playRecording);
    EXPECT_FALSE(first->activeSelf());
    // A missing name then replays the list loaded before, on a second ghost.
    LoadPrevious();
    manager->StartReplay("TestGhost", "nowhere");
    EXPECT_TRUE(replay->playRecording);
    EXPECT_NE(replay->theGhost.get(), first);
}

TEST_F(Ghosts, ANameThatIsNotAPlainFileNameIsRefused) {
    // The last name carries its length because a plain literal would end at the null character and
    // become "a", an acceptable name.
    const std::string bad[] = {"", "a/b", "/etc/passwd", "..", "../up", "a\\b", "..\\up", "x..y", std::string("a\0b", 3)};
    auto* car = engine::GameObject::Create("Car");
    for (const std::string& name : bad) {
        SCOPED_TRACE("name \"" + name + "\"");
        engine::LogCapture log;
        EXPECT_FALSE(recorder->StartRecordingGhost(car->transform(), name));
        EXPECT_FALSE(recorder->recordingFrame);
        recorder->currentPath = name;
        // One shot gives the save something to write, leaving the name as the reason for the
        // refusal.
        recorder->framesList = {GhostShot{}};
        EXPECT_FALSE(recorder->SaveGhostToFile());
        ASSERT_NO_FATAL_FAILURE(LoadPrevious());
        EXPECT_FALSE(replay->loadFromFile(name));
        EXPECT_TRUE(KeptPrevious());
        // One refusal from starting and one from saving: the save checks currentPath again, since
        // it can be set without a start.
        EXPECT_EQ(log.Count("[GhostRecord] refused the recording name"), 2u);
        EXPECT_EQ(log.Count("[GhostReplay] refused the recording name"), 1u);
    }
    EXPECT_TRUE(fs::is_empty(data()));
    EXPECT_EQ(std::distance(fs::directory_iterator(data() / ".."), fs::directory_iterator()), 1) << "nothing beside it";
    // Dots, spaces and dashes inside a name are fine.
    EXPECT_TRUE(recorder->StartRecordingGhost(car->transform(), "city day-1.v2"));
    Steps(2);
    manager->StopRecord();
    // The ending is added to the name and does not replace ".v2".
    EXPECT_TRUE(fs::exists(data() / "city day-1.v2.txt"));
}

TEST_F(Ghosts, AFailedWriteLeavesTheOldRecordingWhole) {
    Write(data() / "old.txt", R"({"ghostShots":[{"timeMark":7}]})");
    recorder->currentPath = "old";
    // Fifty shots make a text far longer than the old one, so even a partial overwrite would show
    // in the comparison below.
    recorder->framesList.assign(50, GhostShot{});
    // Only the rename fails, the step that would put the new text in the old file's place.
    engine::AtomicFile::SetFaultHookForTests([](engine::AtomicFile::Step s) { return s == engine::AtomicFile::Step::Rename; });
    engine::LogCapture log;
    EXPECT_FALSE(recorder->SaveGhostToFile());
    EXPECT_TRUE(log.Contains("[GhostRecord] could not save the recording \"old\""));
    EXPECT_EQ(Read(data() / "old.txt"), R"({"ghostShots":[{"timeMark":7}]})");
    for (const auto& e : fs::directory_iterator(data())) EXPECT_EQ(e.path().filename(), "old.txt");
}

TEST_F(Ghosts, TheBuiltInRecordingIsACarDrivingUpTheRoad) {
    ASSERT_TRUE(replay->loadFromFile("DemoRun"));
    const std::vector<GhostShot>& shots = *replay->lastReplayList;
    ASSERT_GE(shots.size(), 100u);
    for (size_t i = 1; i < shots.size(); ++i) {
        // Time must rise with every shot, while z may repeat, so the car can stand still for a
        // while but not roll back.
        EXPECT_GT(shots[i].timeMark, shots[i - 1].timeMark);
        EXPECT_GE(shots[i].posMark.z, shots[i - 1].posMark.z);
    }
    EXPECT_GT(shots.back().posMark.z - shots.front().posMark.z, 20.0f) << "it drives, not idles";
    for (const GhostShot& s : shots) EXPECT_NEAR(glm::length(s.rotMark), 1.0f, 1e-3f);
}
