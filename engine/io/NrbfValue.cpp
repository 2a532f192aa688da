/*
 * Answers questions about a value in the record model by looking at which alternative its variant
 * holds. The text, object and array accessors return a pointer into the shared node, or null when
 * the variant holds something else, and node() builds on them to give an identity that the writer
 * uses as a key. Member lookup goes through the class description to a position in the values.
 */
#include "engine/io/NrbfValue.h"

namespace engine {

int NrbfClass::IndexOf(std::string_view member) const {
    // Names are compared exactly, and when a name occurs twice the first position wins.
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

const std::string* NrbfValue::text() const {
    auto p = std::get_if<std::shared_ptr<const std::string>>(&v_);
    return p ? p->get() : nullptr;
}

NrbfObject* NrbfValue::object() const {
    auto p = std::get_if<std::shared_ptr<NrbfObject>>(&v_);
    return p ? p->get() : nullptr;
}

NrbfArray* NrbfValue::array() const {
    auto p = std::get_if<std::shared_ptr<NrbfArray>>(&v_);
    return p ? p->get() : nullptr;
}

const void* NrbfValue::node() const {
    // The address is that of the shared node, not of this NrbfValue, so two copies of one value
    // give the same identity, while two strings of equal text made separately give different ones.
    if (auto s = text()) return s;
    if (auto o = object()) return o;
    if (auto a = array()) return a;
    return nullptr;
}

NrbfPrimitive NrbfValue::primitive() const {
    // The alternatives are told apart by exact type, so uint8_t gives Byte and int8_t gives SByte;
    // null and the three pointer kinds drop through to None.
    return std::visit(
        [](const auto& x) -> NrbfPrimitive {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return NrbfPrimitive::Boolean;
            else if constexpr (std::is_same_v<T, uint8_t>) return NrbfPrimitive::Byte;
            else if constexpr (std::is_same_v<T, int8_t>) return NrbfPrimitive::SByte;
            else if constexpr (std::is_same_v<T, char32_t>) return NrbfPrimitive::Char;
            else if constexpr (std::is_same_v<T, int16_t>) return NrbfPrimitive::Int16;
            else if constexpr (std::is_same_v<T, uint16_t>) return NrbfPrimitive::UInt16;
            else if constexpr (std::is_same_v<T, int32_t>) return NrbfPrimitive::Int32;
            else if constexpr (std::is_same_v<T, uint32_t>) return NrbfPrimitive::UInt32;
            else if constexpr (std::is_same_v<T, int64_t>) return NrbfPrimitive::Int64;
            else if constexpr (std::is_same_v<T, uint64_t>) return NrbfPrimitive::UInt64;
            else if constexpr (std::is_same_v<T, float>) return NrbfPrimitive::Single;
            else if constexpr (std::is_same_v<T, double>) return NrbfPrimitive::Double;
            else if constexpr (std::is_same_v<T, NrbfDecimal>) return NrbfPrimitive::Decimal;
            else if constexpr (std::is_same_v<T, NrbfTimeSpan>) return NrbfPrimitive::TimeSpan;
            else if constexpr (std::is_same_v<T, NrbfDateTime>) return NrbfPrimitive::DateTime;
            else return NrbfPrimitive::None;
        },
        v_);
}

const NrbfValue* NrbfObject::Member(std::string_view name) const {
    if (!cls) return nullptr;
    int i = cls->IndexOf(name);
    // Covers a values vector shorter than the class's member list as well as an unknown name.
    if (i < 0 || static_cast<size_t>(i) >= values.size()) return nullptr;
    return &values[static_cast<size_t>(i)];
}

} // namespace engine
