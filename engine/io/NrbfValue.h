#pragma once
// The record model of the .NET binary object stream (MS-NRBF): classes with named,
// typed members, primitives, strings, arrays and nulls. NrbfReader builds it from bytes,
// NrbfWriter turns it back into bytes; the game maps its own records onto it.
//
// Objects, arrays and strings are shared nodes: two members that hold the same node are
// one object in the stream (written once, referenced after). The graph must be acyclic;
// the reader refuses cycles, so every graph it hands out can be freed by reference counts.
// Plain values; any thread, but a graph is not locked.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : uint8_t {
    None = 0,  // not a primitive type
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The declared type of a member or of an array's elements.
struct NrbfType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive and PrimitiveArray
    std::string className;                         // SystemClass and Class
    std::string library;                           // Class: the full library name

    static NrbfType Primitive(NrbfPrimitive p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
    static NrbfType String() { return {NrbfBinaryType::String, NrbfPrimitive::None, {}, {}}; }
    static NrbfType Object() { return {NrbfBinaryType::Object, NrbfPrimitive::None, {}, {}}; }
    static NrbfType SystemClass(std::string name) {
        return {NrbfBinaryType::SystemClass, NrbfPrimitive::None, std::move(name), {}};
    }
    static NrbfType Class(std::string name, std::string library) {
        return {NrbfBinaryType::Class, NrbfPrimitive::None, std::move(name), std::move(library)};
    }
    static NrbfType PrimitiveArray(NrbfPrimitive p) { return {NrbfBinaryType::PrimitiveArray, p, {}, {}}; }
    static NrbfType StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitive::None, {}, {}}; }
    static NrbfType ObjectArray() { return {NrbfBinaryType::ObjectArray, NrbfPrimitive::None, {}, {}}; }

    bool operator==(const NrbfType&) const = default;
};

// A class as the stream describes it. An empty library means a system class (one of
// the platform's own, such as its generic list).
struct NrbfClass {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;  // parallel to memberNames

    bool isSystem() const { return library.empty(); }
    int IndexOf(std::string_view member) const;  // -1 when absent
    bool operator==(const NrbfClass&) const = default;
};

// DateTime as the stream holds it: ticks of 100 ns since 0001-01-01 in the low 62 bits,
// the kind in the top two (0 unspecified, 1 UTC, 2 local, 3 local in an ambiguous hour).
struct NrbfDateTime {
    static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    uint64_t raw = 0;

    static NrbfDateTime Make(int64_t ticks, unsigned kindBits) {
        return {(static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFull) | (uint64_t(kindBits & 3u) << 62)};
    }
    int64_t ticks() const { return static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull); }
    unsigned kindBits() const { return static_cast<unsigned>(raw >> 62); }
    bool operator==(const NrbfDateTime&) const = default;
};

struct NrbfTimeSpan {
    int64_t ticks = 0;
    bool operator==(const NrbfTimeSpan&) const = default;
};

// A .NET decimal travels as its invariant text ("1.5").
struct NrbfDecimal {
    std::string text;
    bool operator==(const NrbfDecimal&) const = default;
};

struct NrbfObject;
struct NrbfArray;

class NrbfValue {
public:
    using Storage = std::variant<std::monostate, bool, uint8_t, int8_t, char32_t, int16_t, uint16_t,
                                 int32_t, uint32_t, int64_t, uint64_t, float, double, NrbfDecimal,
                                 NrbfTimeSpan, NrbfDateTime, std::shared_ptr<const std::string>,
                                 std::shared_ptr<NrbfObject>, std::shared_ptr<NrbfArray>>;

    NrbfValue() = default;  // null
    template <typename T>
        requires std::is_constructible_v<Storage, T&&>
    NrbfValue(T&& v) : v_(std::forward<T>(v)) {}

    static NrbfValue Text(std::string s) { return NrbfValue(std::make_shared<const std::string>(std::move(s))); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    template <typename T>
    bool is() const { return std::holds_alternative<T>(v_); }
    template <typename T>
    const T* as() const { return std::get_if<T>(&v_); }

    const std::string* text() const;   // null when not a string
    NrbfObject* object() const;        // null when not an object
    NrbfArray* array() const;          // null when not an array
    // The primitive type this value holds; None for null, strings, objects and arrays.
    NrbfPrimitive primitive() const;
    // Identity of a shared node (object, array or string); null for plain values.
    const void* node() const;

    const Storage& storage() const { return v_; }

private:
    Storage v_;
};

struct NrbfObject {
    std::shared_ptr<const NrbfClass> cls;
    std::vector<NrbfValue> values;  // parallel to cls->memberNames
    // Written in place where it is held (a .NET struct or enum) instead of by reference.
    bool inlineValue = false;

    const NrbfValue* Member(std::string_view name) const;  // null when the class lacks it
};

struct NrbfArray {
    NrbfType elementType;
    std::vector<NrbfValue> elements;
};

} // namespace engine
