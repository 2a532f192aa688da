/*
 * Maps resource names to files under an ordered list of root folders, then reads or lists them. A
 * name is checked first as text, before it is joined to a root, and what it leads to is checked
 * again on disk, since a link could point outside. Both loaders go through Resolve and differ only
 * in the type they read into. The root list is copied under its mutex, so no disk access happens
 * while the lock is held.
 */
#include "engine/io/Resources.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::mutex g_rootsMutex;
std::vector<fs::path> g_roots;

bool CheckPath(std::string_view path) {
    std::string why;
    if (Paths::IsSafeRelative(path, &why)) return true;
    Log::Warning("[Resources] refused \"" + std::string(path) + "\": " + why);
    return false;
}

// `candidate` exists; true when it stays inside `root` after links are followed.
bool Confined(const fs::path& root, const fs::path& candidate, std::string_view request) {
    if (Paths::IsWithin(root, candidate)) return true;
    Log::Warning("[Resources] refused \"" + std::string(request) + "\": leads outside " + root.string());
    return false;
}

} // namespace

const std::vector<std::string>& Resources::DefaultExtensions() {
    static const std::vector<std::string> ext{".txt", ".json", ".csv", ".bytes"};
    return ext;
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    std::lock_guard lock(g_rootsMutex);
    g_roots = std::move(roots);
}

// Returns a copy, so a caller can walk its list while SetRoots installs another.
std::vector<fs::path> Resources::Roots() {
    std::lock_guard lock(g_rootsMutex);
    return g_roots;
}

std::optional<fs::path> Resources::Resolve(std::string_view path) {
    return Resolve(path, DefaultExtensions());
}

std::optional<fs::path> Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
    if (!CheckPath(path)) return std::nullopt;
    for (const auto& root : Roots()) {
        std::vector<fs::path> candidates{root / fs::path(path)};
        // The extension is appended to the name, not swapped for one already there: "Data/a.b"
        // tries "Data/a.b.txt".
        for (const auto& ext : extensions) candidates.push_back(root / fs::path(std::string(path) + ext));
        for (const auto& c : candidates) {
            std::error_code ec;
            // The error-code form makes a missing file count as not found instead of throwing. A
            // folder is passed over too, so "Data/Level" can still find Level.json beside a folder
            // named Level.
            if (!fs::is_regular_file(c, ec)) continue;
            // A match that leaves its root ends the whole search; later extensions and roots are
            // not tried.
            if (!Confined(root, c, path)) return std::nullopt;
            return c;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    return AtomicFile::ReadAll(*file, kMaxResourceBytes);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    return AtomicFile::ReadAllBytes(*file, kMaxResourceBytes);
}

std::vector<std::string> Resources::List(std::string_view folder) {
    // The empty name stands for the roots themselves and skips CheckPath, which would refuse it.
    if (!folder.empty() && !CheckPath(folder)) return {};
    std::set<std::string> names;
    for (const auto& root : Roots()) {
        fs::path dir = folder.empty() ? root : root / fs::path(folder);
        std::error_code ec;
        if (!fs::is_directory(dir, ec) || !Confined(root, dir, folder)) continue;
        // increment(ec) is used because ++ throws on error. An error ends this root's listing but
        // keeps the names gathered so far.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            std::string file = p.filename().string();
            if (file.empty() || file.front() == '.') continue;
            std::error_code fec;
            if (!fs::is_regular_file(p, fec) || !Paths::IsWithin(root, p)) continue;
            // stem drops only the last extension, so "a.b.txt" is listed as "a.b". Level.txt and
            // Level.json become one "Level" in the set.
            names.insert(p.stem().string());
        }
    }
    return {names.begin(), names.end()};
}

} // namespace engine
