/*
 * Turns a value graph into one MS-NRBF byte stream, or into an error text. Emitter writes the
 * header, then the root, then drains a queue: a slot holding an object or array not met before
 * writes just a reference and queues the node, so bodies follow breadth-first, while strings and
 * inline objects are written on the spot. Object ids, class descriptions and libraries share one
 * counter and are remembered for the whole run, so the order of calls decides the bytes. Failures
 * travel as WriteError up to Run.
 */
#include "engine/io/NrbfWriter.h"

#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

namespace engine {
namespace {

struct WriteError {
    std::string what;
};

// Where a value sits, spelled out only when it is wrong.
struct Where {
    const NrbfClass* cls = nullptr;  // null: an array element
    size_t member = 0;
    // Indexes memberNames without a check; WriteObject compares the counts of names, types and
    // values before it builds a Where.
    std::string Text() const {
        return cls ? cls->name + "." + cls->memberNames[member] : std::string("array element");
    }
};

constexpr size_t kMaxInlineDepth = 64;

// Node -> object id, open addressing: a save writes thousands of nodes, and a node-based
// map would allocate for each.
class IdTable {
public:
    // The id stored for `key`, or `id` stored now; `inserted` says which.
    int32_t FindOrAdd(const void* key, int32_t id, bool& inserted) {
        // Keeps the table at most half full, so probing always meets a free slot and ends. With
        // 1024 slots, 512 keys fit; the next call sees 513 * 2 = 1026 and doubles the table first,
        // even if its key is already there.
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(key);
        while (slots_[i].key) {
            if (slots_[i].key == key) {
                inserted = false;
                return slots_[i].id;
            }
            // The mask wraps the probe round to slot 0 and works only because the size is a power
            // of two: 1024, then doubled.
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = {key, id};
        ++used_;
        inserted = true;
        return id;
    }

private:
    struct Entry {
        // Null marks a free slot, so a null key must not be passed in.
        const void* key = nullptr;
        int32_t id = 0;
    };
    size_t Home(const void* key) const {
        uint64_t h = reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull;
        // Node addresses are aligned and so share their low bits; multiplying and taking higher
        // bits spreads neighbours over the table.
        return static_cast<size_t>(h >> 20) & (slots_.size() - 1);
    }
    void Grow() {
        std::vector<Entry> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, Entry{});
        // FindOrAdd counts the entries again as they move. It cannot call Grow from here, since
        // the old entries fill at most a quarter of the doubled table.
        used_ = 0;
        bool ignored;
        for (const Entry& e : old)
            if (e.key) FindOrAdd(e.key, e.id, ignored);
    }
    std::vector<Entry> slots_;
    size_t used_ = 0;
};

class Emitter {
public:
    NrbfWriteResult Run(const NrbfValue& root) {
        NrbfWriteResult r;
        out_.reserve(4096);
        try {
            U8(uint8_t(NrbfRecordType::SerializedStreamHeader));
            // The root's id is promised before the root is written. It is 1 because next_ starts
            // at 1 and the root is the first node looked up; 0 stands for a null root, whose
            // stream is just this header and MessageEnd.
            I32(root.isNull() ? 0 : 1);
            I32(-1);  // header id: no header list follows
            I32(1);
            I32(0);
            if (!root.isNull()) {
                if (!root.node()) throw WriteError{"the root must be an object, an array or a string"};
                bool isNew;
                WriteNode(root, Lookup(root.node(), isNew));
                while (!queue_.empty()) {
                    // The pair is moved out before the pop because WriteNode may append to the
                    // queue. The local copy shares ownership of the node while it is written.
                    auto [next, id] = std::move(queue_.front());
                    queue_.pop_front();
                    WriteNode(next, id);
                }
            }
            U8(uint8_t(NrbfRecordType::MessageEnd));
            r.ok = true;
            // The buffer is handed over only on success; after an error the partly written bytes
            // stay behind in out_.
            r.bytes = std::move(out_);
        } catch (const WriteError& e) {
            r.error = e.what;
        }
        return r;
    }

private:
    // Ids follow the .NET formatter's counter, so that our bytes are its bytes: every
    // look-up of an object by reference uses up one number even when the object already
    // has its id, unless it is the object looked up just before; new objects take the
    // number; in-place objects take its negative; each new library takes one.
    int32_t NewId() { return next_++; }

    int32_t Lookup(const void* node, bool& isNew) {
        isNew = false;
        if (node == prev_) return prevId_;
        // NewId() runs before the table is searched, so the number is spent either way. If A has
        // id 1 and B is new, B takes 2; looking up A again spends 3 but returns 1; A once more
        // right after returns 1 and spends nothing; a new C then gets 4.
        const int32_t id = ids_.FindOrAdd(node, NewId(), isNew);
        prev_ = node;
        prevId_ = id;
        return id;
    }

    void U8(uint8_t b) { out_.push_back(b); }
    template <typename T>
    void Raw(T v) {
        uint8_t buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));  // the stream and the host are little-endian
        out_.insert(out_.end(), buf, buf + sizeof(T));
    }
    void I32(int32_t v) { Raw(v); }
    void Text(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        // Length prefix in groups of seven bits, lowest first, with the top bit set while more
        // follow: 300 bytes gives AC 02. The loop body runs once even for an empty string, which
        // becomes a single 0 byte.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? (b | 0x80) : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    void Primitive(NrbfPrimitive p, const NrbfValue& v, const Where& where) {
        // A null reports None, so it is refused here for a slot declared with a real primitive
        // type. The check comes before any byte of the value is written.
        if (v.primitive() != p) throw WriteError{where.Text() + ": value does not match its declared primitive type"};
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // bool and char32_t are arithmetic types too, so their branches must stay ahead of
                // the last one; otherwise a char would go out as four raw bytes instead of UTF-8.
                if constexpr (std::is_same_v<T, bool>) U8(x ? 1 : 0);
                else if constexpr (std::is_same_v<T, char32_t>) Char(x);
                else if constexpr (std::is_same_v<T, NrbfDecimal>) Text(x.text);
                else if constexpr (std::is_same_v<T, NrbfTimeSpan>) Raw(x.ticks);
                else if constexpr (std::is_same_v<T, NrbfDateTime>) Raw(x.raw);
                else if constexpr (std::is_arithmetic_v<T>) Raw(x);
            },
            v.storage());
    }

    void Char(char32_t c) {
        // UTF-8 with no length prefix, since the lead byte tells the size: U+20AC becomes E2 82
        // AC.
        if (c < 0x80) U8(uint8_t(c));
        else if (c < 0x800) { U8(uint8_t(0xC0 | (c >> 6))); U8(uint8_t(0x80 | (c & 0x3F))); }
        else if (c < 0x10000) {
            U8(uint8_t(0xE0 | (c >> 12))); U8(uint8_t(0x80 | ((c >> 6) & 0x3F))); U8(uint8_t(0x80 | (c & 0x3F)));
        } else {
            U8(uint8_t(0xF0 | (c >> 18))); U8(uint8_t(0x80 | ((c >> 12) & 0x3F)));
            U8(uint8_t(0x80 | ((c >> 6) & 0x3F))); U8(uint8_t(0x80 | (c & 0x3F)));
        }
    }

    void Library(const std::string& name) {
        // An empty name means a system class and writes nothing. A known library returns before
        // NewId, so it spends no number.
        if (name.empty() || libs_.count(name)) return;
        int32_t id = NewId();
        // Forgetting the last node makes the next look-up spend a number even if it is for that
        // same node.
        prev_ = nullptr;  // the formatter looks libraries up as objects of their own
        libs_[name] = id;
        U8(uint8_t(NrbfRecordType::BinaryLibrary));
        I32(id);
        Text(name);
    }

    void TypeInfo(const NrbfType& t) {
        switch (t.binaryType) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: U8(uint8_t(t.primitive)); break;
        case NrbfBinaryType::SystemClass: Text(t.className); break;
        case NrbfBinaryType::Class:
            Text(t.className);
            // The library must already have been through Library(); at() would otherwise throw
            // std::out_of_range, which Run does not catch.
            I32(libs_.at(t.library));
            break;
        default: break;
        }
    }

    void WriteNode(const NrbfValue& v, int32_t id) {
        if (const std::string* s = v.text()) {
            U8(uint8_t(NrbfRecordType::BinaryObjectString));
            I32(id);
            Text(*s);
        } else if (const NrbfObject* o = v.object()) {
            WriteObject(*o, id, 0);
        } else {
            WriteArray(*v.array(), id);
        }
    }

    void WriteObject(const NrbfObject& o, int32_t id, size_t depth) {
        if (!o.cls) throw WriteError{"object without a class"};
        const NrbfClass& cls = *o.cls;
        if (cls.memberNames.size() != cls.memberTypes.size() || o.values.size() != cls.memberNames.size())
            throw WriteError{cls.name + ": member names, types and values differ in number"};
        auto metadata = MetadataIdOf(cls);
        if (metadata) {
            U8(uint8_t(NrbfRecordType::ClassWithId));
            I32(id);
            // Refers to the object whose record carried the description; the id is negative when
            // that object was written inline.
            I32(*metadata);
        } else {
            // Library() passes over an empty name silently, so this check is what keeps TypeInfo
            // from looking up an id that was never given. It runs before any byte of this object.
            for (const NrbfType& t : cls.memberTypes)
                if (t.binaryType == NrbfBinaryType::Class && t.library.empty())
                    throw WriteError{cls.name + ": class member type without a library"};
            // Library records have to come before the class record: they are records of their own
            // and cannot stand inside it, and the ids it quotes are assigned here.
            Library(cls.library);
            for (const NrbfType& t : cls.memberTypes)
                if (t.binaryType == NrbfBinaryType::Class) Library(t.library);
            U8(uint8_t(cls.isSystem() ? NrbfRecordType::SystemClassWithMembersAndTypes
                                      : NrbfRecordType::ClassWithMembersAndTypes));
            I32(id);
            Text(cls.name);
            I32(static_cast<int32_t>(cls.memberNames.size()));
            for (const auto& n : cls.memberNames) Text(n);
            // Two passes, as the format wants all type bytes first and the extra details after
            // them. An Int32 member followed by a String member gives 00 01, then 08 for the Int32
            // alone.
            for (const auto& t : cls.memberTypes) U8(uint8_t(t.binaryType));
            for (const auto& t : cls.memberTypes) TypeInfo(t);
            if (!cls.isSystem()) I32(libs_.at(cls.library));
            // Registered before the members are written, so an inline member of the same class can
            // already refer to this description. A second, different class of the same name
            // replaces this entry, but the first is still found by pointer.
            classesByName_[cls.library + '\n' + cls.name] = {&cls, id};
            classes_[&cls] = id;
        }
        for (size_t i = 0; i < o.values.size(); ++i)
            Slot(cls.memberTypes[i], o.values[i], depth, Where{&cls, i});
    }

    // The id of the object whose record described this class, if one has. Two different
    // classes of one name (only a hand-made or foreign graph has them) each get a
    // description of their own.
    std::optional<int32_t> MetadataIdOf(const NrbfClass& cls) {
        auto byPtr = classes_.find(&cls);
        if (byPtr != classes_.end()) return byPtr->second;
        auto byName = classesByName_.find(cls.library + '\n' + cls.name);
        // The name alone is not enough: member names and types must match too, or the values would
        // be read against the wrong layout.
        if (byName == classesByName_.end() || !(*byName->second.first == cls)) return std::nullopt;
        // Remembers this pointer as well, so later objects sharing the class skip the building of
        // the name key and the full comparison.
        classes_[&cls] = byName->second.second;
        return byName->second.second;
    }

    void WriteArray(const NrbfArray& a, int32_t id) {
        const NrbfType& et = a.elementType;
        const int32_t n = static_cast<int32_t>(a.elements.size());
        switch (et.binaryType) {
        case NrbfBinaryType::Primitive:
            U8(uint8_t(NrbfRecordType::ArraySinglePrimitive));
            I32(id);
            I32(n);
            U8(uint8_t(et.primitive));
            // Elements follow with no record of their own, so a null cannot be expressed here and
            // Primitive refuses it.
            for (const auto& e : a.elements) Primitive(et.primitive, e, Where{});
            return;
        case NrbfBinaryType::String:
        case NrbfBinaryType::Object:
            U8(uint8_t(et.binaryType == NrbfBinaryType::String ? NrbfRecordType::ArraySingleString
                                                                 : NrbfRecordType::ArraySingleObject));
            I32(id);
            I32(n);
            break;
        default:
            if (et.binaryType == NrbfBinaryType::Class) {
                if (et.library.empty()) throw WriteError{"array of a class without a library"};
                Library(et.library);
            }
            U8(uint8_t(NrbfRecordType::BinaryArray));
            I32(id);
            U8(0);  // single
            I32(1);  // rank
            I32(n);
            U8(uint8_t(et.binaryType));
            TypeInfo(et);
            break;
        }
        // Neighbouring nulls collapse into one record: x, null, null, null, y becomes a slot, one
        // null record counting 3, and a slot. Object members are not collapsed; Slot writes an
        // ObjectNull for each.
        for (size_t i = 0; i < a.elements.size();) {
            size_t run = 0;
            while (i + run < a.elements.size() && a.elements[i + run].isNull()) ++run;
            if (run == 0) {
                Slot(et, a.elements[i++], 0, Where{});
            } else {
                NullRun(run);
                i += run;
            }
        }
    }

    void NullRun(size_t run) {
        // Picks the shortest form: 1 null takes one byte, 2 to 255 take two, and from 256 on the
        // count no longer fits a byte, so five are used.
        if (run == 1) {
            U8(uint8_t(NrbfRecordType::ObjectNull));
        } else if (run < 256) {
            U8(uint8_t(NrbfRecordType::ObjectNullMultiple256));
            U8(uint8_t(run));
        } else {
            U8(uint8_t(NrbfRecordType::ObjectNullMultiple));
            I32(static_cast<int32_t>(run));
        }
    }

    void Slot(const NrbfType& t, const NrbfValue& v, size_t depth, const Where& where) {
        if (t.binaryType == NrbfBinaryType::Primitive) {
            Primitive(t.primitive, v, where);
            return;
        }
        if (v.isNull()) {
            U8(uint8_t(NrbfRecordType::ObjectNull));
            return;
        }
        const bool any = t.binaryType == NrbfBinaryType::Object;
        // Neither null nor a node leaves a primitive. Only an Object slot takes one, and since the
        // slot's type does not tell the reader which, the primitive type is written ahead of the
        // value.
        if (!v.node()) {
            if (!any) throw WriteError{where.Text() + ": a primitive where an object was declared"};
            U8(uint8_t(NrbfRecordType::MemberPrimitiveTyped));
            U8(uint8_t(v.primitive()));
            Primitive(v.primitive(), v, where);
            return;
        }
        const bool isText = v.text() != nullptr, isObject = v.object() != nullptr;
        bool fits = any;
        // Only the kind of node is compared; class names and array element types are not checked
        // against the declaration.
        switch (t.binaryType) {
        case NrbfBinaryType::String: fits = isText; break;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class: fits = isObject || v.array() != nullptr; break;  // "Item[]" is a class name
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
        case NrbfBinaryType::PrimitiveArray: fits = v.array() != nullptr; break;
        default: break;
        }
        if (!fits) throw WriteError{where.Text() + ": value does not match its declared type"};

        if (isObject && v.object()->inlineValue) {
            // Inline objects are the only ones written by recursion, so this bounds the stack. The
            // outer object has depth 0: 64 inline levels pass and the 65th is refused. Queued
            // objects start again at 0.
            if (depth >= kMaxInlineDepth) throw WriteError{where.Text() + ": inline objects nested too deeply"};
            // The node is not entered in ids_, so an inline object held in two places is written
            // out in full at both.
            WriteObject(*v.object(), -NewId(), depth + 1);
            return;
        }
        bool isNew;
        int32_t id = Lookup(v.node(), isNew);
        // A new string is written where it is first met; later slots holding the same node get a
        // MemberReference to its id.
        if (isNew && isText) {
            U8(uint8_t(NrbfRecordType::BinaryObjectString));
            I32(id);
            Text(*v.text());
            return;
        }
        // The id is fixed at the first reference and the body comes later from the queue. As only
        // a new node is queued, its body is written once however many slots refer to it.
        if (isNew) queue_.emplace_back(v, id);
        U8(uint8_t(NrbfRecordType::MemberReference));
        I32(id);
    }

    std::vector<uint8_t> out_;
    int32_t next_ = 1;
    const void* prev_ = nullptr;
    int32_t prevId_ = 0;
    IdTable ids_;
    // Keys are bare pointers, valid because the caller's graph keeps its classes alive during the
    // run.
    std::unordered_map<const NrbfClass*, int32_t> classes_;
    std::unordered_map<std::string, std::pair<const NrbfClass*, int32_t>> classesByName_;
    std::unordered_map<std::string, int32_t> libs_;
    std::deque<std::pair<NrbfValue, int32_t>> queue_;
};

} // namespace

NrbfWriteResult NrbfWriter::Write(const NrbfValue& root) {
    // A fresh Emitter for each call, because ids, libraries and class descriptions hold for one
    // stream only.
    Emitter e;
    return e.Run(root);
}

} // namespace engine
