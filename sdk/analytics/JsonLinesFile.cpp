/*
 * Appends lines to a file that is opened and closed for each call, first moving a full file aside.
 * One mutex covers the bound, the failure flag and the file work, so appends, rotation and reads
 * through the same object never overlap.
 */
#include "sdk/analytics/JsonLinesFile.h"

#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"

#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace sdk {

JsonLinesFile::JsonLinesFile(std::string fileName, size_t maxBytes)
    : fileName_(std::move(fileName)), maxBytes_(maxBytes) {}

fs::path JsonLinesFile::Path() const { return engine::Application::persistentDataPath() / fileName_; }
fs::path JsonLinesFile::PreviousPath() const {
    return engine::Application::persistentDataPath() / (fileName_ + ".1");
}

void JsonLinesFile::SetMaxBytes(size_t maxBytes) {
    std::lock_guard lock(mutex_);
    maxBytes_ = maxBytes;
}

bool JsonLinesFile::Append(std::string_view jsonLine) {
    std::lock_guard lock(mutex_);
    const fs::path path = Path();
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The newline counts: with a bound of 100 and 90 bytes on disk, a 9-byte line fits exactly,
    // while a 10-byte line rotates the file.
    const size_t lineBytes = jsonLine.size() + 1;
    // A missing file sets ec and skips rotation. An empty one is not rotated either, so a line
    // longer than the bound is still written.
    if (!ec && size > 0 && size + lineBytes > maxBytes_) {
        fs::rename(path, PreviousPath(), ec);
        if (ec) engine::Log::Warning("[JsonLinesFile] cannot rotate " + path.string() + ": " + ec.message());
    }
    std::FILE* f = std::fopen(path.c_str(), "ab");
    bool ok = f != nullptr;
    if (ok) {
        ok = std::fwrite(jsonLine.data(), 1, jsonLine.size(), f) == jsonLine.size() && std::fputc('\n', f) != EOF;
        // Flush and close run even after a failed write, so the handle is released; the trailing
        // "&& ok" keeps the earlier failure.
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok && !failing_) engine::Log::Warning("[JsonLinesFile] cannot write " + path.string());
    failing_ = !ok;
    return ok;
}

std::vector<std::string> JsonLinesFile::ReadLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    auto text = engine::AtomicFile::ReadAll(Path(), maxBytes_ + 4096);
    if (!text) return lines;
    size_t start = 0;
    for (size_t nl = text->find('\n'); nl != std::string::npos; nl = text->find('\n', start)) {
        lines.push_back(text->substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

} // namespace sdk
