#pragma once
// Read-only game resources by extension-less path, e.g. "Data/LevelData".
//
// Roots are searched in the order given to SetRoots (the source resources/ folder,
// then the generated one in the build tree). In each root the exact name is tried
// first, then the name plus each extension of the lookup list in order; the first
// regular file found wins. Paths are confined to their root: "..", absolute paths
// and links that lead outside the root are refused with a warning.
// Set the roots at start-up on the main thread; loads may come from any thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Lookup order after the exact name: ".txt", ".json", ".csv", ".bytes".
    static const std::vector<std::string>& DefaultExtensions();
    static constexpr size_t kMaxResourceBytes = 64u * 1024u * 1024u;

    static void SetRoots(std::vector<std::filesystem::path> roots);
    static std::vector<std::filesystem::path> Roots();

    // The file on disk for `path`, trying `extensions` (with their dots) after the
    // exact name; none when missing or refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions);

    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);

    // Names (without their extension) of the regular files directly in `folder`
    // across all roots, sorted and without duplicates; hidden files are skipped.
    // "" lists the roots themselves. Empty when the folder is missing or refused.
    static std::vector<std::string> List(std::string_view folder);
};

} // namespace engine
