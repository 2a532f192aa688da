/*
 * Decodes a .NET binary serialization stream into a graph of objects, arrays and strings.
 * Parser::Run drives it: header, records up to the end marker, references, shape check, then the
 * root. Objects become numbered nodes as they are read, and nesting is recorded as edges from
 * holder to held. References are only noted at first, because their target may come later in the
 * stream; Resolve fills them in and adds their edges, so CheckShape has to run after it to see the
 * whole graph. Stream errors are thrown as StreamError and returned as a result that carries only
 * an error text.
 */
#include "engine/io/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Thrown by Fail from any depth of the recursive reading and caught in Run, so the readers need no
// error returns.
struct StreamError {
    std::string what;
};

// What a reference may point at, from the type of the slot that holds it. A class
// type may name an array class ("Item[]"), so it admits arrays too.
enum class Expect { Any, String, Object, Array };

// Object and any kind not listed give Any, the one expectation under which ReadSlot also accepts a
// typed primitive.
Expect ExpectFor(NrbfBinaryType t) {
    switch (t) {
    case NrbfBinaryType::String: return Expect::String;
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class: return Expect::Object;
    case NrbfBinaryType::ObjectArray:
    case NrbfBinaryType::StringArray:
    case NrbfBinaryType::PrimitiveArray: return Expect::Array;
    default: return Expect::Any;
    }
}

// Nulls do not come here: ReadSlot returns before the check for them, and Resolve passes
// registered nodes only.
bool Matches(Expect e, const NrbfValue& v) {
    switch (e) {
    case Expect::Any: return true;
    case Expect::String: return v.text() != nullptr;
    case Expect::Object: return v.object() != nullptr || v.array() != nullptr;
    case Expect::Array: return v.array() != nullptr;
    }
    return false;
}

// The range without 4 leaves fifteen codes. Checking here lets PrimitiveCode cast the byte to the
// enum before Primitive switches on it.
bool IsValidPrimitive(uint8_t p) {
    return p >= 1 && p <= 16 && p != 4;
}

// A .NET decimal's invariant text: digits, one sign, one point, an exponent.
bool IsDecimalText(const std::string& s) {
    // A .NET decimal has at most 29 significant digits, so 64 characters leave ample room for
    // sign, point and exponent.
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e')) return false;
    return true;
}

// Decodes one UTF-8 sequence at s[i]; false on an invalid, overlong or surrogate form.
bool DecodeUtf8(const uint8_t* s, size_t n, size_t& i, char32_t& cp) {
    // Reads s[i] without a bounds check, so callers must make sure that i < n. On failure i stays
    // at the start of the bad sequence, which Text uses for its error position.
    uint8_t b = s[i];
    size_t len;
    char32_t min;
    if (b < 0x80) { cp = b; ++i; return true; }
    // The lead byte gives the length and the smallest code point that needs it. C3 A9 has length
    // 2: 3 << 6 | 0x29 is 0xE9, above the minimum 0x80. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return false;
    // Written as a subtraction because i never exceeds n, so it cannot wrap as i + len might.
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
    return true;
}

// Holds the state of one read: a cursor that only moves forward, the id tables, the nodes and the
// references still open. An instance serves for a single Run; the tables are not reset.
class Parser {
public:
    // The slot budget is shared by all arrays of the stream. An input of 100 bytes may have 464
    // array slots in total, however they are divided.
    Parser(std::span<const uint8_t> in, const NrbfReadOptions& opt)
        : in_(in), opt_(opt), slotBudget_(64 + 4 * in.size()) {
        nodes_.reserve(in.size() / 16);
    }

    // Resolve writes references before CheckShape has looked for cycles, so a failed read can
    // leave shared nodes holding each other. Emptying each node breaks such loops. Since nodes_
    // still holds every node during this loop, clearing one does not set off a chain of nested
    // destructions.
    ~Parser() {
        // Whatever went wrong, no node may keep another alive through a cycle.
        if (!done_)
            for (auto& n : nodes_) Clear(n);
    }

    NrbfReadResult Run() {
        NrbfReadResult r;
        try {
            ReadHeader();
            for (;;) {
                // Taken before the type byte is read, so the error points at the record itself.
                size_t at = pos_;
                auto rt = static_cast<NrbfRecordType>(U8());
                if (rt == NrbfRecordType::MessageEnd) break;
                if (rt == NrbfRecordType::BinaryLibrary) { ReadLibrary(); continue; }
                if (!IsObjectRecord(rt)) Fail("record " + std::to_string(int(rt)) + " at top level", at);
                // Top-level objects start at depth 1 and have no holder, so Register adds no edge
                // for them.
                ReadObjectRecord(rt, 1, kNoOwner);
            }
            // Set before the trailing-bytes check, so a caller that allows such bytes learns where
            // the stream ended. A failure resets it along with the rest of the result.
            r.consumed = pos_;
            if (!opt_.allowTrailingBytes && pos_ != in_.size()) Fail("bytes after the end of the stream");
            Resolve();
            CheckShape();
            // A root id of 0 is not an error: the read succeeds and the root keeps its default
            // value.
            if (rootId_ != 0) {
                const uint32_t* root = Find(rootId_);
                if (!root) Fail("root object missing", 0);
                r.root = nodes_[*root];
            }
            r.ok = true;
            // The result shares its nodes with nodes_. Without this flag the destructor would
            // empty the graph just handed out.
            done_ = true;
        } catch (const StreamError& e) {
            // Drops a root or byte count that may already be set, so a failed result never carries
            // part of a graph.
            r = {};
            r.error = e.what;
        } catch (const std::bad_alloc&) {
            r = {};
            r.error = "out of memory";
        }
        return r;
    }

private:
    // Neither marker can be mistaken for a node number in practice: kNoOwner stands for "no
    // holder", kNone for an id table entry not yet taken.
    static constexpr uint32_t kNoOwner = UINT32_MAX;
    static constexpr uint32_t kNone = UINT32_MAX;

    // Object ids index two tables (positive ids; negative ones, which .NET gives objects
    // written in place). A .NET writer spends at least one record of the stream per id, so
    // an id beyond the stream's size is not one it wrote, and the tables stay that small.
    uint32_t& Slot(int32_t id, size_t at) {
        // The id is widened before it is negated, since negating INT32_MIN as an int32_t would
        // overflow. With a 200-byte stream, id -200 is allowed and 201 is refused.
        if (id == 0 || static_cast<uint64_t>(id < 0 ? -int64_t(id) : id) > in_.size())
            Fail("object id " + std::to_string(id) + " out of range", at);
        std::vector<uint32_t>& table = id > 0 ? positiveIds_ : negativeIds_;
        const size_t i = static_cast<size_t>(id > 0 ? id : -int64_t(id));
        // Growth at least doubles, so rising ids do not cause a resize each. A resize moves the
        // entries, so the returned reference is good only until the next call to Slot.
        if (i >= table.size()) table.resize(std::max(i + 1, table.size() * 2), kNone);
        return table[i];
    }
    // Never grows a table, so an id that was not registered, including 0 or one far out of range,
    // simply gives null.
    const uint32_t* Find(int32_t id) const {
        const std::vector<uint32_t>& table = id > 0 ? positiveIds_ : negativeIds_;
        const int64_t i = id > 0 ? id : -int64_t(id);
        if (id == 0 || static_cast<uint64_t>(i) >= table.size() || table[size_t(i)] == kNone) return nullptr;
        return &table[size_t(i)];
    }

    // A reference to resolve once every object is known; `owner` is the node holding it.
    struct Fixup {
        // Points into an object's or array's own vector. That vector is sized before its slots are
        // read and not resized afterwards, and nodes_ keeps its owner alive, so the pointer still
        // holds in Resolve.
        std::vector<NrbfValue>* slots;
        size_t index;
        int32_t id;
        Expect expect;
        size_t at;
        uint32_t owner;
    };

    [[noreturn]] void Fail(const std::string& why) { Fail(why, pos_); }
    [[noreturn]] void Fail(const std::string& why, size_t at) {
        throw StreamError{why + " (at byte " + std::to_string(at) + ")"};
    }

    size_t Remaining() const { return in_.size() - pos_; }

    void Need(size_t n) {
        // pos_ never passes the end, so Remaining cannot wrap, and comparing against it avoids an
        // overflow in pos_ + n.
        if (Remaining() < n) Fail("stream ends early");
    }

    template <typename T>
    T Raw() {
        Need(sizeof(T));
        T v;
        // memcpy because values lie at arbitrary offsets, where a cast pointer could be
        // misaligned.
        std::memcpy(&v, in_.data() + pos_, sizeof(T));  // the stream and the host are little-endian
        pos_ += sizeof(T);
        return v;
    }
    uint8_t U8() { return Raw<uint8_t>(); }
    int32_t I32() { return Raw<int32_t>(); }

    // A count whose items each take at least `minBytesEach` bytes of what remains.
    size_t Count(size_t minBytesEach, const char* what) {
        size_t at = pos_;
        int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what, at);
        // Dividing what remains avoids overflow in n * minBytesEach. Callers pass 0 when the items
        // may take less than a byte each or their type is not yet known, and apply their own limit
        // later.
        if (minBytesEach > 0 && static_cast<size_t>(n) > Remaining() / minBytesEach)
            Fail(std::string(what) + " larger than the stream", at);
        return static_cast<size_t>(n);
    }

    // Array slots may outnumber the bytes (null runs), so they draw on a budget.
    void TakeSlots(size_t n, size_t at) {
        if (n > slotBudget_) Fail("array larger than the stream justifies", at);
        slotBudget_ -= n;
    }

    // The length comes as groups of seven bits, lowest first, with the top bit set while more
    // follow. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    std::string Text() {
        size_t at = pos_;
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("string length too long", at);
            uint8_t b = U8();
            // The fifth byte may add only three bits and must be the last. Above 0x07 the length
            // would pass 2^31 - 1 or go on into a sixth byte.
            if (shift == 28 && b > 0x07) Fail("string length too long", at);
            len |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Checked before the bytes are scanned or copied, so a large length in a short stream
        // costs no allocation.
        Need(len);
        const uint8_t* s = in_.data() + pos_;
        for (size_t i = 0; i < len;) {
            char32_t cp;
            if (!DecodeUtf8(s, len, i, cp)) Fail("string is not UTF-8", pos_ + i);
        }
        pos_ += len;
        return std::string(reinterpret_cast<const char*>(s), len);
    }

    NrbfPrimitive PrimitiveCode() {
        size_t at = pos_;
        uint8_t p = U8();
        if (!IsValidPrimitive(p)) Fail("unknown primitive type " + std::to_string(p), at);
        return static_cast<NrbfPrimitive>(p);
    }

    NrbfValue Primitive(NrbfPrimitive p) {
        switch (p) {
        case NrbfPrimitive::Boolean: return NrbfValue(U8() != 0);
        case NrbfPrimitive::Byte: return NrbfValue(Raw<uint8_t>());
        case NrbfPrimitive::SByte: return NrbfValue(Raw<int8_t>());
        case NrbfPrimitive::Char: {
            size_t at = pos_;
            // DecodeUtf8 reads its first byte unchecked, so at least one must be there. It checks
            // the rest of the sequence itself, and the char then takes one to four bytes.
            Need(1);
            size_t i = 0;
            char32_t cp;
            if (!DecodeUtf8(in_.data() + pos_, Remaining(), i, cp)) Fail("char is not UTF-8", at);
            pos_ += i;
            return NrbfValue(cp);
        }
        case NrbfPrimitive::Int16: return NrbfValue(Raw<int16_t>());
        case NrbfPrimitive::UInt16: return NrbfValue(Raw<uint16_t>());
        case NrbfPrimitive::Int32: return NrbfValue(Raw<int32_t>());
        case NrbfPrimitive::UInt32: return NrbfValue(Raw<uint32_t>());
        case NrbfPrimitive::Int64: return NrbfValue(Raw<int64_t>());
        case NrbfPrimitive::UInt64: return NrbfValue(Raw<uint64_t>());
        case NrbfPrimitive::Single: return NrbfValue(Raw<float>());
        case NrbfPrimitive::Double: return NrbfValue(Raw<double>());
        case NrbfPrimitive::TimeSpan: return NrbfValue(NrbfTimeSpan{Raw<int64_t>()});
        case NrbfPrimitive::DateTime: {
            size_t at = pos_;
            NrbfDateTime d{Raw<uint64_t>()};
            if (d.ticks() > NrbfDateTime::kMaxTicks) Fail("date out of range", at);
            return NrbfValue(d);
        }
        case NrbfPrimitive::Decimal: {
            size_t at = pos_;
            NrbfDecimal d{Text()};
            if (!IsDecimalText(d.text)) Fail("decimal is not a number", at);
            return NrbfValue(std::move(d));
        }
        default: Fail("unknown primitive type");
        }
    }

    void ReadHeader() {
        if (U8() != uint8_t(NrbfRecordType::SerializedStreamHeader)) Fail("no stream header", 0);
        // Only remembered here; the object is looked up after all records are read.
        rootId_ = I32();
        I32();  // header id: names a header list that this format version never sends
        int32_t major = I32(), minor = I32();
        if (major != 1 || minor != 0) Fail("unknown format version");
    }

    void ReadLibrary() {
        size_t at = pos_;
        int32_t id = I32();
        std::string name = Text();
        if (name.empty()) Fail("library without a name", at);
        // Same bound as for object ids, with the same widening before the negation. Negative
        // library ids are allowed, 0 is not.
        if (static_cast<uint64_t>(id < 0 ? -int64_t(id) : id) > in_.size())
            Fail("library id " + std::to_string(id) + " out of range", at);
        if (id == 0 || !libraries_.emplace(id, std::move(name)).second) Fail("duplicate library id", at);
    }

    // The name must come earlier in the stream than its use; unlike object references, library ids
    // are not resolved later.
    const std::string& Library(int32_t id, size_t at) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("unknown library id " + std::to_string(id), at);
        return it->second;
    }

    // Lists the records that define an object with an id of its own. Nulls, references and typed
    // primitives are missing because they make sense only inside a slot, where ReadSlot handles
    // them.
    static bool IsObjectRecord(NrbfRecordType rt) {
        switch (rt) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
        case NrbfRecordType::BinaryObjectString:
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString: return true;
        default: return false;
        }
    }

    // Reads the details that follow a type code: a primitive code, a class name, or a class name
    // and library id. The other kinds have none, so nothing is consumed for them.
    NrbfType TypeInfo(NrbfBinaryType bt) {
        NrbfType t;
        t.binaryType = bt;
        switch (bt) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: t.primitive = PrimitiveCode(); break;
        case NrbfBinaryType::SystemClass: t.className = Text(); break;
        case NrbfBinaryType::Class: {
            t.className = Text();
            size_t at = pos_;
            t.library = Library(I32(), at);
            break;
        }
        default: break;
        }
        return t;
    }

    NrbfBinaryType BinaryTypeCode() {
        size_t at = pos_;
        uint8_t b = U8();
        if (b > uint8_t(NrbfBinaryType::PrimitiveArray)) Fail("unknown member type " + std::to_string(b), at);
        return static_cast<NrbfBinaryType>(b);
    }

    // Nodes are numbered in the order they are read; the shape check works on the numbers.
    uint32_t Register(int32_t id, NrbfValue node, size_t at, uint32_t owner) {
        const uint32_t index = static_cast<uint32_t>(nodes_.size());
        uint32_t& slot = Slot(id, at);
        // One id names one node. Accepting a second would make references depend on which
        // definition came last.
        if (slot != kNone) Fail("duplicate object id " + std::to_string(id), at);
        slot = index;
        nodes_.push_back(std::move(node));
        if (owner != kNoOwner) edges_.push_back({owner, index});
        return index;
    }

    NrbfValue ReadObjectRecord(NrbfRecordType rt, size_t depth, uint32_t owner) {
        // The caller has already consumed the type byte, so the record began one byte back.
        size_t at = pos_ - 1;
        // Bounds the recursion from here through ReadClassValues or ReadArray into ReadSlot and
        // back, and so the call stack. With maxDepth 3, a fourth level is refused.
        if (depth > opt_.maxDepth) Fail("nested too deeply", at);
        switch (rt) {
        case NrbfRecordType::BinaryObjectString: {
            int32_t id = I32();
            NrbfValue v = NrbfValue::Text(Text());
            Register(id, v, at, owner);
            return v;
        }
        case NrbfRecordType::ClassWithId: {
            int32_t id = I32();
            int32_t meta = I32();
            // meta is the id of an earlier object whose record spelled out the class. The new
            // object shares that description and only its values follow.
            auto it = classesById_.find(meta);
            if (it == classesById_.end()) Fail("class id refers to no class", at);
            return ReadClassValues(id, it->second, depth, at, owner);
        }
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes: {
            int32_t id = I32();
            auto cls = std::make_shared<NrbfClass>();
            cls->name = Text();
            // Each name takes at least its length byte, so the count, and with it the reserve
            // below, cannot exceed the bytes left.
            size_t count = Count(1, "member count");
            std::unordered_set<std::string> seen;
            cls->memberNames.reserve(count);
            for (size_t i = 0; i < count; ++i) {
                cls->memberNames.push_back(Text());
                if (!seen.insert(cls->memberNames.back()).second) Fail("member named twice in " + cls->name, at);
            }
            std::vector<NrbfBinaryType> kinds(count);
            Need(count);
            for (auto& k : kinds) k = BinaryTypeCode();
            cls->memberTypes.reserve(count);
            // A second loop is needed because the stream holds all the type codes first and then
            // all their details; reading them in pairs would misread it.
            for (auto k : kinds) cls->memberTypes.push_back(TypeInfo(k));
            if (rt == NrbfRecordType::ClassWithMembersAndTypes) {
                size_t libAt = pos_;
                cls->library = Library(I32(), libAt);
            }
            // Asked once per class definition, when name, members, types and library are known and
            // before any value is read. Later ClassWithId records reuse an accepted class, so they
            // do not ask again.
            if (opt_.acceptClass && !opt_.acceptClass(*cls)) Fail("foreign class " + cls->name, at);
            // Filed before the values are read, so that an object nested in this one may already
            // refer to the class by id.
            if (!classesById_.emplace(id, cls).second) Fail("duplicate object id " + std::to_string(id), at);
            return ReadClassValues(id, std::move(cls), depth, at, owner);
        }
        case NrbfRecordType::ArraySinglePrimitive: {
            int32_t id = I32();
            size_t n = Count(0, "array length");
            NrbfPrimitive p = PrimitiveCode();
            // Each primitive takes at least one byte, so a longer array cannot fit. This comes
            // before ReadArray allocates the elements.
            if (n > Remaining()) Fail("array larger than the stream", at);
            return ReadArray(id, NrbfType::Primitive(p), n, depth, at, owner);
        }
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString: {
            int32_t id = I32();
            size_t n = Count(0, "array length");
            NrbfType t = rt == NrbfRecordType::ArraySingleString ? NrbfType::String() : NrbfType::Object();
            return ReadArray(id, t, n, depth, at, owner);
        }
        case NrbfRecordType::BinaryArray: {
            int32_t id = I32();
            uint8_t shape = U8();
            if (shape != 0 && shape != 1) Fail("only one-dimensional arrays are read", at);
            // A single length follows the rank, so any other rank would put the reads below out of
            // step.
            if (I32() != 1) Fail("only one-dimensional arrays are read", at);
            size_t n = Count(0, "array length");
            NrbfType t = TypeInfo(BinaryTypeCode());
            // Only primitives need a byte each. Other elements may be covered by a null run, so
            // only the slot budget in ReadArray limits them.
            if (t.binaryType == NrbfBinaryType::Primitive && n > Remaining()) Fail("array larger than the stream", at);
            return ReadArray(id, std::move(t), n, depth, at, owner);
        }
        default: Fail("unexpected record " + std::to_string(int(rt)), at);
        }
    }

    NrbfValue ReadClassValues(int32_t id, std::shared_ptr<const NrbfClass> cls, size_t depth, size_t at,
                              uint32_t owner) {
        auto obj = std::make_shared<NrbfObject>();
        obj->cls = cls;
        // Sized once, before any slot is read, because fixups keep this vector's address and an
        // index into it.
        obj->values.resize(cls->memberTypes.size());
        NrbfValue v(obj);
        const uint32_t self = Register(id, v, at, owner);
        for (size_t i = 0; i < cls->memberTypes.size(); ++i)
            ReadSlot(cls->memberTypes[i], obj->values, i, depth, 1, self);
        return v;
    }

    NrbfValue ReadArray(int32_t id, NrbfType elementType, size_t n, size_t depth, size_t at, uint32_t owner) {
        // Charged before the resize, so a huge claimed length fails without allocating.
        TakeSlots(n, at);
        auto arr = std::make_shared<NrbfArray>();
        arr->elementType = std::move(elementType);
        arr->elements.resize(n);
        NrbfValue v(arr);
        const uint32_t self = Register(id, v, at, owner);
        // ReadSlot returns at least 1, so the loop always advances. In an array of 10, a run of 4
        // nulls at index 3 moves on to index 7.
        for (size_t i = 0; i < n;) i += ReadSlot(arr->elementType, arr->elements, i, depth, n - i, self);
        return v;
    }

    // Fills slots[index] (and, for a null run inside an array, the slots after it) from
    // the stream; returns how many slots it filled. `room` is the count of slots left.
    size_t ReadSlot(const NrbfType& type, std::vector<NrbfValue>& slots, size_t index, size_t depth, size_t room,
                    uint32_t owner) {
        // Primitive slots hold the bare value with no record type byte in front, so this has to
        // come before the loop that reads one.
        if (type.binaryType == NrbfBinaryType::Primitive) {
            slots[index] = Primitive(type.primitive);
            return 1;
        }
        Expect expect = ExpectFor(type.binaryType);
        for (;;) {
            size_t at = pos_;
            auto rt = static_cast<NrbfRecordType>(U8());
            switch (rt) {
            // A library record may stand in front of the value that needs it. It fills no slot, so
            // the loop goes on to the next record.
            case NrbfRecordType::BinaryLibrary: ReadLibrary(); continue;
            // Slots are default-constructed by the resize, so a null leaves its slot as it is.
            case NrbfRecordType::ObjectNull: return 1;
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                size_t n = rt == NrbfRecordType::ObjectNullMultiple256 ? U8() : Count(0, "null count");
                // A run of 0 would stall ReadArray's loop, and one beyond `room` would step past
                // the last slot.
                if (n == 0 || n > room) Fail("null run longer than the array", at);
                return n;
            }
            case NrbfRecordType::MemberReference: {
                int32_t ref = I32();
                // The expectation is stored with the reference, since the slot's declared type is
                // no longer at hand when Resolve checks the target.
                fixups_.push_back({&slots, index, ref, expect, at, owner});
                return 1;
            }
            case NrbfRecordType::MemberPrimitiveTyped: {
                // Only a slot declared as a general object may hold a boxed primitive; the
                // primitive's own type code comes before its value.
                if (expect != Expect::Any) Fail("primitive where an object was declared", at);
                slots[index] = Primitive(PrimitiveCode());
                return 1;
            }
            default: {
                if (!IsObjectRecord(rt)) Fail("unexpected record " + std::to_string(int(rt)), at);
                NrbfValue v = ReadObjectRecord(rt, depth + 1, owner);
                if (!Matches(expect, v)) Fail("value does not match its declared type", at);
                // Marks objects written in place. One that is only reached through a reference
                // does not get the mark here.
                if (auto* o = v.object()) o->inlineValue = true;
                slots[index] = std::move(v);
                return 1;
            }
            }
        }
    }

    // Runs after the last record, so forward and backward references are treated alike. It gives
    // references the same type check as values written in place.
    void Resolve() {
        for (const Fixup& f : fixups_) {
            const uint32_t* t = Find(f.id);
            if (!t) Fail("reference to missing object " + std::to_string(f.id), f.at);
            const NrbfValue& target = nodes_[*t];
            if (!Matches(f.expect, target)) Fail("reference does not match its declared type", f.at);
            (*f.slots)[f.index] = target;
            // Nested values got their edge in Register. Adding this one makes a loop through
            // references visible to CheckShape.
            edges_.push_back({f.owner, *t});
        }
    }

    // Refuses cycles and over-deep nesting anywhere in what was read, reachable or not,
    // so that freeing the result frees every node.
    void CheckShape() {
        const size_t n = nodes_.size();
        // Packs the edges by holder: the targets of node i are next[first[i]] up to, but not
        // including, next[first[i + 1]]. For edges 0-1, 0-2 and 2-1 over three nodes, the counts 0
        // 2 0 1 add up to first = 0 2 2 3, and next = 1 2 1.
        std::vector<uint32_t> first(n + 1, 0), next(edges_.size());
        for (const auto& e : edges_) ++first[e.first + 1];
        for (size_t i = 0; i < n; ++i) first[i + 1] += first[i];
        // A moving copy of the start positions, so that first stays intact for the walk below.
        std::vector<uint32_t> fill(first.begin(), first.end() - 1);
        for (const auto& e : edges_) next[fill[e.first]++] = e.second;

        std::vector<uint8_t> state(n, 0);  // 1 on the path, 2 done
        std::vector<std::pair<uint32_t, uint32_t>> path;  // node, next edge
        // Each node is tried as a start, so loops that the root cannot reach are found too. The
        // walk keeps its own stack instead of recursing.
        for (uint32_t start = 0; start < n; ++start) {
            if (state[start]) continue;
            state[start] = 1;
            path.push_back({start, first[start]});
            while (!path.empty()) {
                // Bound by reference so that edge++ advances the position stored on the stack. The
                // push below may move the stack, so neither name may be used after it.
                auto& [node, edge] = path.back();
                if (edge == first[node + 1]) {
                    state[node] = 2;
                    path.pop_back();
                    continue;
                }
                const uint32_t child = next[edge++];
                // A child still on the path leads back to one of its own holders, which is a
                // cycle. State 2 only means that several holders share the child, which is
                // allowed.
                if (state[child] == 1) Fail("cyclic reference", in_.size());
                if (state[child] == 2) continue;
                if (path.size() >= opt_.maxDepth) Fail("nested too deeply", in_.size());
                state[child] = 1;
                path.push_back({child, first[child]});
            }
        }
    }

    static void Clear(NrbfValue& v) {
        if (auto* o = v.object()) o->values.clear();
        if (auto* a = v.array()) a->elements.clear();
    }

    std::span<const uint8_t> in_;
    const NrbfReadOptions& opt_;
    size_t pos_ = 0;
    size_t slotBudget_;
    int32_t rootId_ = 0;
    bool done_ = false;
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record defined the class; shared, so objects keep their
    // description after the parser is gone.
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClass>> classesById_;
    std::vector<uint32_t> positiveIds_, negativeIds_;  // object id -> node number
    // Every object, array and string record in reading order, which keeps them all alive until the
    // parser ends.
    std::vector<NrbfValue> nodes_;
    std::vector<std::pair<uint32_t, uint32_t>> edges_;  // holder -> held, by node number
    std::vector<Fixup> fixups_;
};

} // namespace

NrbfReadResult NrbfReader::Read(std::span<const uint8_t> bytes, const NrbfReadOptions& options) {
    // The parser keeps a reference to the options and a view of the bytes, so both must outlive
    // it; here it ends with the call.
    Parser p(bytes, options);
    return p.Run();
}

} // namespace engine
