#pragma once
// Checks for names that come from outside (resource paths, file names built from
// remote data) before they are joined onto a folder. Pure functions; any thread.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    // A relative path in '/' form with no "..", no empty-after-trim, no NUL and no
    // leading '/'. "." segments and doubled slashes are tolerated. On refusal `why`
    // (when given) says which rule failed.
    static bool IsSafeRelative(std::string_view rel, std::string* why = nullptr);

    // One plain file name: safe relative, no '/', not "." or "..".
    static bool IsSafeFileName(std::string_view name);

    // True when `candidate`, with every symlink that exists resolved, lies inside
    // `root` (also resolved). Compared by path components, so "/res2" is not
    // inside "/res".
    static bool IsWithin(const std::filesystem::path& root, const std::filesystem::path& candidate);
};

} // namespace engine
