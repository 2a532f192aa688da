/*
 * Exercises the three lifetimes a shared instance can have: Manager keeps the first component and
 * drops later ones, Newest hands Instance to the latest, and Keeper outlives a scene load until
 * Quit. Each test creates its own Engine before any object and steps frames by hand, because a
 * destroyed object is checked only after a frame has ended.
 */
#include "foundation/app/StaticInstance.h"

#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Manager : Singleton<Manager> {
    int awakeBodies = 0;
    void Awake() override {
        // The base call must come first, since the check below relies on it having decided whether
        // this is a duplicate. A duplicate then returns early and its awakeBodies stays 0.
        Singleton<Manager>::Awake();
        if (IsDuplicate()) return;
        ++awakeBodies;
    }
};
struct Newest : StaticInstance<Newest> {};
struct Keeper : PersistentSingleton<Keeper> {};

TEST(Singletons, FirstWinsAndADuplicateDestroysItself) {
    Engine engine;
    auto* first = GameObject::Create("first")->AddComponent<Manager>();
    auto* dupObj = GameObject::Create("second");
    auto* second = dupObj->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_TRUE(second->IsDuplicate());
    EXPECT_EQ(second->awakeBodies, 0);
    // The Ref turns false once the object is destroyed, which the raw dupObj pointer cannot show.
    Ref<GameObject> dup(dupObj);
    engine.RunFrame(1.0f / 60);
    EXPECT_FALSE(dup);  // gone at the end of the frame
    EXPECT_EQ(Manager::Instance(), first);  // and its OnDestroy left Instance alone

    Destroy(first->gameObject());
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* third = GameObject::Create("third")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), third);
}

TEST(Singletons, StaticInstanceTakesTheNewest) {
    Engine engine;
    GameObject::Create("a")->AddComponent<Newest>();
    auto* b = GameObject::Create("b")->AddComponent<Newest>();
    EXPECT_EQ(Newest::Instance(), b);
}

TEST(Singletons, PersistentSurvivesASingleLoadAndQuitClearsIt) {
    Engine engine;
    SceneManager::AddToBuildList("next", [](Scene) {});
    auto* k = GameObject::Create("keeper")->AddComponent<Keeper>();
    auto op = SceneManager::LoadSceneAsync("next");
    engine.RunFrames(5);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(Keeper::Instance(), k);
    engine.Quit();
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

} // namespace
