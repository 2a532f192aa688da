#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

using namespace engine;

namespace {

struct Gauge : Component {
    int value = 0;
};

// A raw pointer taken from a Ref cannot tell that its target went, so taking one is
// spelled out (get()) and never happens by itself across a wait.
static_assert(!std::is_convertible_v<Ref<Gauge>, Gauge*>, "Ref<T> must not convert to T* by itself");
static_assert(!std::is_convertible_v<const Ref<Gauge>&, Component*>, "nor to a base's pointer");
static_assert(std::is_same_v<decltype(std::declval<const Ref<Gauge>&>().get()), Gauge*>, "get() hands out the pointer");
static_assert(std::is_constructible_v<bool, Ref<Gauge>> && !std::is_convertible_v<Ref<Gauge>, bool>,
              "a Ref tests as a condition, not as a number");

// The comparisons the call sites rely on once the pointer conversion is gone.
TEST(RefChecks, ComparesWithPointersAndNullWithoutConverting) {
    Engine engine;
    Gauge* raw = GameObject::Create("gauge")->AddComponent<Gauge>();
    Gauge* other = GameObject::Create("other")->AddComponent<Gauge>();
    Ref<Gauge> gauge(raw);
    EXPECT_TRUE(gauge == raw);
    EXPECT_TRUE(raw == gauge);
    EXPECT_TRUE(gauge != other);
    EXPECT_TRUE(gauge != nullptr);
    EXPECT_TRUE(gauge == Ref<Gauge>(raw));
    EXPECT_TRUE(gauge != Ref<Gauge>(other));
    EXPECT_EQ(gauge.get(), raw);
    DestroyImmediate(raw->gameObject());
    EXPECT_TRUE(gauge == nullptr);
    EXPECT_FALSE(gauge);
    EXPECT_EQ(gauge.get(), nullptr);
}

#if TURBOLANE_CHECKED_REFS
// A Ref whose target went is caught where it is used, with the type it was for.
TEST(RefChecksDeathTest, DereferencingAnEmptyRefReportsItsType) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine;
            Ref<Gauge> gauge(GameObject::Create("gauge")->AddComponent<Gauge>());
            DestroyImmediate(gauge->gameObject());
            gauge->value = 1;
        },
        "\\[Ref\\] an empty Ref<\\(anonymous namespace\\)::Gauge> was dereferenced");
    EXPECT_DEATH((void)*Ref<GameObject>(), "empty Ref<engine::GameObject>");
}
#else
TEST(RefChecksDeathTest, DereferencingAnEmptyRefReportsItsType) {
    GTEST_SKIP() << "Refs are checked in debug builds and with TURBOLANE_CHECKED_REFS (the sanitizer build)";
}
#endif

} // namespace
