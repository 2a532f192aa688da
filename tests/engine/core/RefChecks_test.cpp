#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Gauge : Component {
    int value = 0;
};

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
