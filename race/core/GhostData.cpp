/*
 * Tells whether a name is a bare file name and maps names to text files in the persistent data
 * folder.
 */
#include "race/core/GhostData.h"

#include "engine/io/Application.h"

bool GhostData::IsPlainName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::filesystem::path GhostData::FilePath(std::string_view name) {
    return engine::Application::persistentDataPath() / (std::string(name) + ".txt");
}
