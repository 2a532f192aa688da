/*
 * Answers questions about the machine from atomics, small locked values and system calls.
 * Reachability flows from ProbeNow through Classify into g_probed, which the Prober thread
 * refreshes and reachability reads unless an override is set. Graphics memory and the device
 * identifier are worked out on first use and then cached, while screen size and renderer name hold
 * whatever was last set. The identifier also depends on the data folder from Application and on
 * AtomicFile to survive a restart.
 */
#include "engine/io/Device.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/sysinfo.h>

namespace engine {
namespace fs = std::filesystem;

const char* ToString(NetworkReachability r) {
    switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

namespace {

// Lies outside the enum's 0 to 2, so a single atomic can hold either an override or its absence.
constexpr int kNoOverride = -1;
std::atomic<int> g_override{kNoOverride};
std::atomic<int> g_probed{static_cast<int>(NetworkReachability::NotReachable)};

// The probe thread lives in a function-local static so that exit joins it.
class Prober {
public:
    void EnsureRunning() {
        if (running_.load(std::memory_order_acquire)) return;  // the usual path: no lock
        std::lock_guard life(lifeMutex_);
        // Two first readers can both get past the unlocked check. The second one waits for
        // lifeMutex_, finds the thread joinable and leaves, so a running thread is not
        // overwritten.
        if (thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            // Must be cleared before the thread starts: after an earlier Stop it is still true,
            // and Run would return at once.
            stop_ = false;
        }
        thread_ = std::thread([this] { Run(); });
        running_.store(true, std::memory_order_release);
    }
    // lifeMutex_ stays held through the join so that no restart can overlap it. mutex_ has to be
    // released before the join, since Run needs it to wake up and leave. Setting stop_ under
    // mutex_ keeps the notice from falling between Run's check and its sleep.
    void Stop() {
        std::lock_guard life(lifeMutex_);
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        running_.store(false, std::memory_order_release);
    }
    ~Prober() { Stop(); }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // The lock is dropped during the probe so that Stop can set its flag meanwhile; the
            // join still waits for that probe to end.
            lock.unlock();
            g_probed.store(static_cast<int>(Device::ProbeNow()));
            lock.lock();
            wake_.wait_for(lock, std::chrono::duration<double>(Device::kProbeIntervalSeconds), [this] { return stop_; });
        }
    }
    std::mutex lifeMutex_;  // starting and joining the thread
    std::mutex mutex_;      // stop_ and the wake-up
    std::condition_variable wake_;
    std::thread thread_;
    bool stop_ = false;
    // Only a shortcut for EnsureRunning; thread_ itself is touched under lifeMutex_.
    std::atomic<bool> running_{false};
};

Prober& TheProber() {
    static Prober p;
    return p;
}

// rfind with position 0 tests for a prefix: "wwan0" matches, "wlan0" does not.
bool IsCarrierName(const std::string& name) {
    for (const char* prefix : {"wwan", "ppp", "rmnet", "ccmni"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

bool Routable(const sockaddr* addr) {
    if (!addr) return false;
    if (addr->sa_family == AF_INET) {
        uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr);
        return (a >> 16) != 0xA9FE && a != 0;  // not 169.254/16
    }
    if (addr->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&a) && !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a);
    }
    return false;
}

std::mutex g_vibrateMutex;
std::function<bool(int)> g_vibrateHook;

std::atomic<int> g_graphicsMemory{-1};  // -1: not yet guessed or set
std::atomic<int> g_screenW{1920}, g_screenH{1080};

std::mutex g_idMutex;
std::string g_deviceId;

// Takes the first card that reports a positive size: 8589934592 bytes give 8192. Otherwise 6000 MB
// of system memory give 1500, and 16000 give 4000, capped to 2048.
int GuessGraphicsMemory() {
    std::error_code ec;
    for (fs::directory_iterator it("/sys/class/drm", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream in(it->path() / "device" / "mem_info_vram_total");
        unsigned long long bytes = 0;
        if (in >> bytes && bytes > 0) return static_cast<int>(bytes / (1024 * 1024));
    }
    return std::min(2048, Device::systemMemorySize() / 4);
}

// Must accept exactly what NewDeviceId produces, or a stored identifier would be replaced at each
// start.
bool IsDeviceId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewDeviceId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 128 bits
        uint32_t word = rd();
        // Each word yields eight digits, lowest byte first and high half before low half:
        // 0x1234ABCD becomes "cdab3412". Four words make the 32 digits IsDeviceId expects.
        for (int n = 0; n < 4; ++n) id += hex[(word >> (n * 8 + 4)) & 0xF], id += hex[(word >> (n * 8)) & 0xF];
    }
    return id;
}

} // namespace

NetworkReachability Device::reachability() {
    int o = g_override.load(std::memory_order_relaxed);
    // Checked before EnsureRunning, so a read under an override starts no thread.
    if (o != kNoOverride) return static_cast<NetworkReachability>(o);
    TheProber().EnsureRunning();
    return static_cast<NetworkReachability>(g_probed.load(std::memory_order_relaxed));
}

void Device::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    g_override.store(value ? static_cast<int>(*value) : kNoOverride);
}

void Device::StopReachabilityProbe() { TheProber().Stop(); }

// Names outside the carrier list count as local network, and one such entry wins whatever the
// order: wwan0 together with wlan0 gives ReachableViaLocalAreaNetwork. An empty list is
// NotReachable.
NetworkReachability Device::Classify(const std::vector<Interface>& interfaces) {
    bool lan = false, carrier = false;
    for (const auto& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.routableAddress) continue;
        (IsCarrierName(i.name) ? carrier : lan) = true;
    }
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

NetworkReachability Device::ProbeNow() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    std::vector<Interface> found;
    // The list has an entry per address, so an interface can appear several times; one routable
    // entry is enough for Classify.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = a->ifa_flags & IFF_UP;
        i.running = a->ifa_flags & IFF_RUNNING;
        i.loopback = a->ifa_flags & IFF_LOOPBACK;
        i.routableAddress = Routable(a->ifa_addr);
        found.push_back(std::move(i));
    }
    ::freeifaddrs(list);
    return Classify(found);
}

void Device::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    std::function<bool(int)> hook;
    {
        std::lock_guard lock(g_vibrateMutex);
        // The hook is copied and then called without the lock, so it may itself call
        // SetVibrateHook.
        hook = g_vibrateHook;
    }
    if (hook && hook(milliseconds)) return;
    Log::Info("[Device] vibrate " + std::to_string(milliseconds) + " ms");
}

void Device::SetVibrateHook(std::function<bool(int)> hook) {
    std::lock_guard lock(g_vibrateMutex);
    g_vibrateHook = std::move(hook);
}

int Device::systemMemorySize() {
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return 0;
    // totalram counts units of mem_unit bytes, so it is widened to 64 bits before multiplying:
    // 4194304 units of 4096 bytes make 16384 MB.
    uint64_t bytes = static_cast<uint64_t>(info.totalram) * info.mem_unit;
    return static_cast<int>(bytes / (1024 * 1024));
}

int Device::graphicsMemorySize() {
    int v = g_graphicsMemory.load();
    if (v < 0) {
        int guess = GuessGraphicsMemory();
        int expected = -1;
        // The guess is stored only if the value is still -1. If SetGraphicsMemorySize stored 8192
        // in the meantime, that stays, and the reload below returns it.
        g_graphicsMemory.compare_exchange_strong(expected, guess);
        v = g_graphicsMemory.load();
    }
    return v;
}

void Device::SetGraphicsMemorySize(int megabytes) {
    // A negative value would read as "not yet set" and bring the guess back; 0 is accepted.
    if (megabytes < 0) return;
    g_graphicsMemory.store(megabytes);
}

namespace {
std::string& GraphicsDeviceName() {
    static std::string name;
    return name;
}
} // namespace

// The reference is to the stored string itself, so a later SetGraphicsDeviceName changes what a
// holder sees.
const std::string& Device::graphicsDeviceName() { return GraphicsDeviceName(); }
void Device::SetGraphicsDeviceName(std::string name) { GraphicsDeviceName() = std::move(name); }
bool Device::softwareRenderer() { return IsSoftwareRendererName(GraphicsDeviceName()); }

bool Device::IsSoftwareRendererName(std::string_view name) {
    std::string lower(name);
    // The cast comes first because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

int Device::screenWidth() { return g_screenW.load(); }
int Device::screenHeight() { return g_screenH.load(); }

void Device::SetScreenSize(int width, int height) {
    // Both sides are checked before either is stored, so 800x0 leaves the previous size whole.
    if (width <= 0 || height <= 0) {
        Log::Warning("[Device] refused screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    g_screenW.store(width);
    g_screenH.store(height);
}

std::string Device::deviceUniqueIdentifier() {
    // Held across the file read and write, so two threads making the first call cannot draw two
    // different identifiers.
    std::lock_guard lock(g_idMutex);
    if (!g_deviceId.empty()) return g_deviceId;
    const fs::path file = Application::persistentDataPath() / "device_id";
    // A stored identifier with its newline is 33 bytes. A file over 256 bytes reads as none and is
    // replaced by a new identifier.
    if (auto text = AtomicFile::ReadAll(file, 256)) {
        std::string id = *text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        if (IsDeviceId(id)) return g_deviceId = id;
        Log::Warning("[Device] " + file.string() + " holds no valid identifier; making a new one");
    }
    g_deviceId = NewDeviceId();
    // Without the file the identifier still holds for this run; the next run makes another.
    if (!AtomicFile::Write(file, g_deviceId + "\n"))
        Log::Warning("[Device] identifier not stored; it changes at the next start");
    return g_deviceId;
}

void Device::ResetDeviceIdentifierForTests() {
    std::lock_guard lock(g_idMutex);
    g_deviceId.clear();
}

} // namespace engine
