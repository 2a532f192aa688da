// libFuzzer target for the save file's reader: the object-stream codec on any bytes,
// then the GameData mapping. Beyond "no crash, no leak, no undefined behaviour" it holds
// the reader to its word: whatever it accepts, the writer writes, the reader reads
// back, and a second write gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "foundation/data/GameDataStream.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "nrbf_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

void CheckCodec(std::span<const uint8_t> in) {
    engine::NrbfReadResult r = engine::NrbfReader::Read(in);
    if (!r.ok) {
        if (r.error.empty()) Broken("a refusal without a reason", "");
        return;
    }
    engine::NrbfWriteResult w1 = engine::NrbfWriter::Write(r.root);
    if (!w1.ok) Broken("an accepted graph cannot be written", w1.error);
    engine::NrbfReadResult r2 = engine::NrbfReader::Read(w1.bytes);
    if (!r2.ok) Broken("our own stream is refused", r2.error);
    engine::NrbfWriteResult w2 = engine::NrbfWriter::Write(r2.root);
    if (!w2.ok || w2.bytes != w1.bytes) Broken("a second write differs", w2.error);
}

void CheckRecord(std::span<const uint8_t> in) {
    GameDataStream::Decoded d = GameDataStream::Decode(in);
    if (!d.ok || !d.data) return;
    engine::NrbfWriteResult w1 = GameDataStream::Encode(d.data.get());
    if (!w1.ok) Broken("a loaded record cannot be saved", w1.error);
    GameDataStream::Decoded d2 = GameDataStream::Decode(w1.bytes);
    if (!d2.ok || !d2.data) Broken("our own save is refused", d2.error);
    if (GameDataStream::Encode(d2.data.get()).bytes != w1.bytes) Broken("a second save differs", "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> in(data, size);
    CheckCodec(in);
    CheckRecord(in);
    return 0;
}
