#pragma once
// An append-only file of JSON lines in the data folder, kept below a size bound: when
// the next line would pass it, the file becomes "<name>.1" (replacing the one before)
// and a new file starts. Each line is written and flushed on its own, so a crash loses
// at most the line being written; a reader skips a cut-off last line.
// Any thread: appends are serialised by the file's own lock.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class JsonLinesFile {
public:
    static constexpr size_t kDefaultMaxBytes = 1024u * 1024u;

    // `fileName` is a plain name inside the data folder, resolved at every append, so
    // a data folder chosen later (the --data-dir option, tests) is followed.
    explicit JsonLinesFile(std::string fileName, size_t maxBytes = kDefaultMaxBytes);

    // False (logged once per failure run) when the line could not be written.
    bool Append(std::string_view jsonLine);

    void SetMaxBytes(size_t maxBytes);
    std::filesystem::path Path() const;
    std::filesystem::path PreviousPath() const;
    // The whole lines of the current file (a cut-off last line is left out); tests, tools.
    std::vector<std::string> ReadLines() const;

private:
    std::string fileName_;
    size_t maxBytes_;
    mutable std::mutex mutex_;
    bool failing_ = false;
};

} // namespace sdk
