#pragma once
// Reads one MS-NRBF object stream into the record model of NrbfValue.h.
//
// The input is treated as hostile: every length, count and string is checked against
// the bytes that remain, array slots are drawn from a budget proportional to the input
// size, object ids must be unique and no larger than the input, every reference must
// resolve to a value of its declared kind, nesting is bounded, cycles are refused and
// strings must be valid UTF-8. A stream that breaks
// any rule is a failure with a reason, never a crash or an exception.
//
// Understood records: the stream header, BinaryLibrary, ClassWithMembersAndTypes,
// SystemClassWithMembersAndTypes, ClassWithId, BinaryObjectString, MemberReference,
// MemberPrimitiveTyped, BinaryArray (one dimension, or jagged), ArraySinglePrimitive,
// ArraySingleObject, ArraySingleString, ObjectNull, ObjectNullMultiple256,
// ObjectNullMultiple and MessageEnd. Anything else (remoting calls, classes written
// without member types, multi-dimensional arrays) is refused.
// Stateless; any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/io/NrbfValue.h"

namespace engine {

struct NrbfReadOptions {
    // Asked for every class record; false makes the stream foreign. Empty accepts all.
    std::function<bool(const NrbfClass&)> acceptClass;
    // Deepest chain of objects and arrays holding one another, root included.
    size_t maxDepth = 64;
    // Bytes after the MessageEnd record make the stream a failure unless allowed.
    bool allowTrailingBytes = false;
};

struct NrbfReadResult {
    bool ok = false;
    NrbfValue root;     // null when not ok, or when the stream's root is null
    std::string error;  // why it failed, with the byte offset
    size_t consumed = 0;
};

class NrbfReader {
public:
    static NrbfReadResult Read(std::span<const uint8_t> bytes, const NrbfReadOptions& options = {});
};

} // namespace engine
