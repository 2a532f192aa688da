#pragma once
// The one way the game writes a file: the bytes go to a temporary file in the same
// folder, which is flushed, synced and renamed over the target, and the folder is
// synced. A crash or a full disk leaves either the old file or the new one, never a
// mix. Reads are bounded so a huge or hostile file cannot exhaust memory.
// Any thread; writes to the same target from two threads end with one whole version.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AtomicFile {
public:
    static constexpr size_t kDefaultReadCap = 64u * 1024u * 1024u;  // bytes

    // Replaces `target` with `bytes`. Creates missing parent folders. On failure the
    // old file is untouched, the temporary file is removed, the reason is logged and
    // the result is false.
    static bool Write(const std::filesystem::path& target, std::string_view bytes);
    static bool Write(const std::filesystem::path& target, std::span<const uint8_t> bytes);

    // Whole file, or none when it is missing, not a regular file, unreadable or larger
    // than `maxBytes` (the last three are logged; a missing file is not).
    static std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                              size_t maxBytes = kDefaultReadCap);
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                            size_t maxBytes = kDefaultReadCap);

    // Creates `dir` and its parents; true when it exists as a folder afterwards.
    static bool CreateDirectories(const std::filesystem::path& dir);

    // Fault injection for tests: the hook is asked before each step of a write and
    // a `true` answer makes that step fail as if the system call had. Empty = none.
    enum class Step { Open, Write, Sync, Rename };
    static void SetFaultHookForTests(std::function<bool(Step)> hook);
};

} // namespace engine
