/*
 * Checks what Device reports about the machine: network, vibration, memory, screen size and an
 * identifier kept on disk. Network state is worked out by a function that takes a list of
 * interfaces, so most cases need no real network; one test compares the cached answer with a live
 * probe. Hooks, overrides and sizes are static, so tests clear or set them again before they end.
 */
#include "engine/io/Device.h"
#include "engine/io/Application.h"
#include "engine/core/Log.h"
#include "TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using engine::Device;
using engine::NetworkReachability;
using R = NetworkReachability;

TEST(Device, ReachabilityFromInterfaces) {
    using I = Device::Interface;
    const I lo{"lo", true, true, true, true};
    // The baseline for a usable interface. Each unusable one differs from it only in its flags: lo
    // in the third, wlan0 in the first two, eth1 in the second and eth2 in the last.
    const I eth{"eth0", true, true, false, true};
    const I wifiDown{"wlan0", false, false, false, true};
    const I noCarrier{"eth1", true, false, false, true};
    const I linkLocalOnly{"eth2", true, true, false, false};
    const I wwan{"wwan0", true, true, false, true};
    const I ppp{"ppp0", true, true, false, true};
    struct Case {
        std::vector<I> interfaces;
        R expected;
    } cases[] = {
        {{}, R::NotReachable},
        {{lo}, R::NotReachable},
        {{lo, wifiDown, noCarrier, linkLocalOnly}, R::NotReachable},
        {{lo, eth}, R::ReachableViaLocalAreaNetwork},
        {{wwan}, R::ReachableViaCarrierDataNetwork},
        {{ppp, lo}, R::ReachableViaCarrierDataNetwork},
        {{wwan, eth}, R::ReachableViaLocalAreaNetwork},
    };
    // One usable interface is enough. wwan and ppp names count as carrier data, and when a carrier
    // and a local network are both usable, the local one wins.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Device::Classify(cases[i].interfaces), cases[i].expected);
    }
    EXPECT_STREQ(engine::ToString(R::ReachableViaCarrierDataNetwork), "ReachableViaCarrierDataNetwork");
}

TEST(Device, OverrideWinsAndTheWorkerFillsTheCache) {
    Device::SetReachabilityOverride(R::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(engine::Application::internetReachability(), R::ReachableViaCarrierDataNetwork);
    Device::SetReachabilityOverride(R::NotReachable);
    EXPECT_EQ(Device::reachability(), R::NotReachable);
    // Without the override, reachability answers from the cache again.
    Device::SetReachabilityOverride(std::nullopt);

    const R truth = Device::ProbeNow();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The cache is filled by a worker thread at a time of its own, so the test polls for up to
    // five seconds instead of expecting the answer at once.
    while (Device::reachability() != truth && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Device::reachability(), truth);
    Device::StopReachabilityProbe();
}

TEST(Device, VibrateUsesTheHookOrLogs) {
    std::vector<int> rumbles;
    bool rumbled = true;
    // The hook's result decides about the log: true means the rumble happened, false makes Vibrate
    // write a log line instead. The hook refers to local variables, so it is removed before the
    // test ends.
    Device::SetVibrateHook([&](int ms) {
        rumbles.push_back(ms);
        return rumbled;
    });
    {
        engine::LogCapture log;
        Device::Vibrate(200);
        EXPECT_FALSE(log.Contains("[Device] vibrate"));
        rumbled = false;  // e.g. the pad was unplugged
        Device::Vibrate(150);
        EXPECT_TRUE(log.Contains("[Device] vibrate 150 ms"));
    }
    Device::SetVibrateHook({});
    engine::LogCapture log;
    Device::Vibrate(200);
    EXPECT_TRUE(log.Contains("[Device] vibrate 200 ms"));
    // The failed call with 150 is listed, since the hook was still asked; the last call is not, as
    // no hook was left.
    EXPECT_EQ(rumbles, (std::vector<int>{200, 150}));
}

TEST(Device, MemoryAndScreen) {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long kb = 0;
    meminfo >> label >> kb;
    ASSERT_EQ(label, "MemTotal:");
    // The kernel gives kB and Device gives MB, so 16384000 becomes 16000. The tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(Device::systemMemorySize(), kb / 1024, 1);

    EXPECT_GT(Device::graphicsMemorySize(), 0);
    Device::SetGraphicsMemorySize(512);
    EXPECT_EQ(Device::graphicsMemorySize(), 512);

    Device::SetScreenSize(1280, 720);
    // A size with a zero side is refused as a whole, so the valid 600 is not taken either.
    Device::SetScreenSize(0, 600);
    EXPECT_EQ(Device::screenWidth(), 1280);
    EXPECT_EQ(Device::screenHeight(), 720);
    Device::SetScreenSize(1920, 1080);
}

TEST(Device, IdentifierIsRandomPerInstallAndKept) {
    testio::TempDir a, b;
    // Declared after the folders, so it runs before they are removed and no static path or
    // identifier still refers to them.
    struct Reset {
        ~Reset() {
            engine::Application::ResetPersistentDataPath();
            Device::ResetDeviceIdentifierForTests();
        }
    } reset;
    // Imitates a new start of the program: with the remembered identifier dropped, the next one
    // must come from the folder or be drawn afresh.
    auto idIn = [](const testio::TempDir& dir) {
        engine::Application::SetPersistentDataPath(dir.path());
        Device::ResetDeviceIdentifierForTests();
        return Device::deviceUniqueIdentifier();
    };
    const std::string first = idIn(a);
    // 32 lowercase hex digits, which is 128 bits.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(idIn(a), first);      // read back from the data folder
    EXPECT_NE(idIn(b), first);      // another install draws its own

    // The stored text does not have the form of an identifier, so it must be logged and replaced.
    // The last check shows that the replacement was saved.
    a.Put("device_id", "../../etc/passwd\n");
    engine::LogCapture log;
    const std::string fresh = idIn(a);
    EXPECT_TRUE(log.Contains("[Device]"));
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_EQ(idIn(a), fresh);
}
