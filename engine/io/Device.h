#pragma once
// Facts about the machine: network reachability, vibration, memory, screen size and a
// per-install identifier.
//
// Reachability is probed on a worker thread (started by the first read) every
// kProbeIntervalSeconds from the network interfaces: an interface that is up, running,
// not loopback and has a routable address counts. A mobile-data interface (wwan*,
// ppp*, rmnet*) alone gives ReachableViaCarrierDataNetwork; any other gives
// ReachableViaLocalAreaNetwork. The read is one atomic load, so any thread may call it;
// until the first probe has finished it reads NotReachable.
// Vibrate, SetVibrateHook and the Set* members are for the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
const char* ToString(NetworkReachability r);

class Device {
public:
    static constexpr double kProbeIntervalSeconds = 3.0;

    static NetworkReachability reachability();
    // A value here wins over the probe until cleared with std::nullopt (tests).
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
    // Ends the probe thread (also done at exit); a later read starts it again.
    static void StopReachabilityProbe();

    struct Interface {
        std::string name;
        bool up = false, running = false, loopback = false;
        bool routableAddress = false;  // IPv4/IPv6, not link-local
    };
    // The rule the probe applies, apart from the system call (pure).
    static NetworkReachability Classify(const std::vector<Interface>& interfaces);
    // One probe now, on the calling thread.
    static NetworkReachability ProbeNow();

    // Runs the hook (a gamepad rumble, installed by the input module); when there is
    // none or it reports that nothing rumbled, logs "[Device] vibrate N ms".
    static void Vibrate(int milliseconds);
    static void SetVibrateHook(std::function<bool(int milliseconds)> hook);

    static int systemMemorySize();  // MB, from sysinfo; 0 when unknown
    // MB. The renderer sets what the driver reports. Until then: the VRAM a DRM card
    // reports through sysfs (amdgpu), else a quarter of system memory capped at
    // 2048, as integrated and software renderers take theirs from system memory.
    static int graphicsMemorySize();
    static void SetGraphicsMemorySize(int megabytes);
    // The name the GL driver gives its renderer ("" headless), set by the window, and
    // whether it names a software rasteriser (llvmpipe, softpipe, swrast), where every
    // pixel is shaded on the CPU.
    static const std::string& graphicsDeviceName();
    static void SetGraphicsDeviceName(std::string name);
    static bool softwareRenderer();
    static bool IsSoftwareRendererName(std::string_view name);

    // Set by the window; 1920x1080 headless. Non-positive sizes are refused.
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);

    // 32 lower-case hex digits drawn at random once per install and kept in
    // <data dir>/device_id (not derived from any machine identifier). Any thread.
    static std::string deviceUniqueIdentifier();
    // Forgets the cached identifier so the next read goes to the data folder (tests).
    static void ResetDeviceIdentifierForTests();
};

} // namespace engine
