// The one listener: built in code when missing, moved onto the app flow's targets, and
// built again after the object it sat on went away.
#include "VehicleAudioTestWorld.h"

#include "engine/audio/AudioListener.h"
#include "vehicle/audio/AudioListenerTarget.h"

using namespace engine;
using soundtest::SoundTest;

namespace {

class AudioListenerTargetTest : public SoundTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the listener removed below is reached through w().
        SoundTest::SetUp();
        // The world's own test listener would compete with the game's.
        DestroyImmediate(w().ears);
    }
};

TEST_F(AudioListenerTargetTest, LookTargetMovesTheOneListener) {
    GameObject* garage = GameObject::Create("Garage");
    garage->transform()->SetPosition({1, 2, 3});
    GameObject* camera = GameObject::Create("RaceCamera");
    camera->transform()->SetPosition({0, 5, -10});

    AudioListenerTarget::LookTarget(garage->transform());
    AudioListenerTarget* listener = AudioListenerTarget::instance();
    ASSERT_NE(listener, nullptr);
    // A turn the test never gives the camera, so the angle check below can tell a listener that
    // keeps its own rotation from one that takes over its target's.
    listener->transform()->SetRotation(Quat::Euler(0, 90, 0));
    AudioListenerTarget::LookTarget(camera->transform());

    // The same pointer and a count of one show that the listener was moved, not rebuilt beside the
    // old one.
    EXPECT_EQ(AudioListenerTarget::instance(), listener);
    EXPECT_EQ(CountNamed(AudioListenerTarget::kListenerName), 1u);
    EXPECT_EQ(listener->transform()->parent(), camera->transform());
    EXPECT_NEAR(Vec::Distance(listener->transform()->position(), {0, 5, -10}), 0, 1e-5f);
    EXPECT_NEAR(Quat::Angle(listener->transform()->rotation(), Quat::Euler(0, 90, 0)), 0, 1e-3f);
    EXPECT_EQ(AudioListener::active(), listener->GetComponent<AudioListener>());
}

TEST_F(AudioListenerTargetTest, AListenerGoneWithItsTargetIsBuiltAgain) {
    GameObject* camera = GameObject::Create("RaceCamera");
    AudioListenerTarget::LookTarget(camera->transform());
    Destroy(camera);
    // The listener is a child of the camera and goes with it. The frame lets the destruction take
    // effect, after which instance must give null and not a stale pointer.
    engine().RunFrames(1);
    EXPECT_EQ(AudioListenerTarget::instance(), nullptr);

    GameObject* garage = GameObject::Create("Garage");
    AudioListenerTarget::LookTarget(garage->transform());
    ASSERT_NE(AudioListenerTarget::instance(), nullptr);
    EXPECT_EQ(AudioListenerTarget::instance()->transform()->parent(), garage->transform());
}

TEST_F(AudioListenerTargetTest, ALaterTargetIsNotRegistered) {
    // No LookTarget call comes before this in the test, so the listener has to exist without one.
    ASSERT_TRUE(AudioListenerTarget::IsExist());
    AudioListenerTarget* first = AudioListenerTarget::instance();
    // Adding a second component by hand must leave the first one registered, as callers may still
    // hold its pointer.
    GameObject::Create("Another")->AddComponent<AudioListenerTarget>();
    EXPECT_EQ(AudioListenerTarget::instance(), first);
    EXPECT_TRUE(first->gameObject()->isPersistent());
}

} // namespace
