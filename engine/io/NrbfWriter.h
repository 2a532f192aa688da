#pragma once
// Writes the record model of NrbfValue.h as one MS-NRBF object stream, laid out the way
// the .NET binary formatter lays it out, so that .NET and Mono read it as their own:
// the root first, every object by reference at its first use and written after the one
// that holds it (in that order), strings in place at their first use, inline objects
// (structs, enums) in place, each class described once and referred back to after,
// each library announced before its first class, runs of nulls in arrays compressed.
// The same graph always gives the same bytes.
// Stateless; any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/NrbfValue.h"

namespace engine {

struct NrbfWriteResult {
    bool ok = false;
    std::vector<uint8_t> bytes;
    std::string error;  // a value that does not fit its declared type, and where
};

class NrbfWriter {
public:
    // A null root writes a stream that holds nothing (root id 0).
    static NrbfWriteResult Write(const NrbfValue& root);
};

} // namespace engine
