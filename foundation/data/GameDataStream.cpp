/*
 * Turns a GameData record into the .NET binary object stream and back. The Record templates list
 * each class's stream name and members once; the class descriptors, Encoder and Decoder run over
 * those same lists, so they agree on names and types. Encode builds a tree of NrbfValue objects
 * and hands it to NrbfWriter. Decode lets NrbfReader build such a tree, with IsSaveClass limiting
 * the classes, and copies it into fresh C++ records. A mismatch found while copying is thrown as
 * DecodeError, which Decode turns into an error text.
 */
#include "foundation/data/GameDataStream.h"

#include <set>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/io/NrbfReader.h"

using engine::NrbfArray;
using engine::NrbfClass;
using engine::NrbfObject;
using engine::NrbfPrimitive;
using engine::NrbfType;
using engine::NrbfValue;

namespace {

// TypeOf declares int members as Int32 and Put casts them to int32_t, which would cut values short
// where int is wider.
static_assert(sizeof(int) == 4, "the save file's ints are 32-bit");

// ListTypeName writes this prefix and ListElement strips it, so both depend on the one text.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// One member of a record: its name in the stream and where it lives. The pointer may be
// to a member of a base class (Itembase), which works on the derived record.
template <typename Owner, typename M>
struct Field {
    const char* name;
    M Owner::*ptr;
};
// Spares the tables their template arguments. Owner is deduced as the class that declares the
// member, so an inherited one gives Itembase and not the record.
template <typename Owner, typename M>
constexpr Field<Owner, M> F(const char* name, M Owner::*ptr) {
    return {name, ptr};
}

// The stream's name and members of each record class, in declaration order.
template <typename T>
struct Record;

// Shared by the records whose stream form is just the two Itembase members.
struct ItemFields {
    static constexpr auto fields = std::make_tuple(F("id", &Itembase::id), F("isOwner", &Itembase::isOwner));
};
// Each of these inherits the member list and adds only the stream name. That name is part of the
// file format: the decoder compares it, so files written under another name no longer load.
template <> struct Record<ColorSaveData> : ItemFields { static constexpr const char* name = "ColorSaveData"; };
template <> struct Record<WheelSaveData> : ItemFields { static constexpr const char* name = "WheelSaveData"; };
template <> struct Record<PlateSaveData> : ItemFields { static constexpr const char* name = "PlateSaveData"; };
template <> struct Record<BodyKitSaveData> : ItemFields { static constexpr const char* name = "BodyKitSaveData"; };
template <> struct Record<RimSaveData> : ItemFields { static constexpr const char* name = "RimSaveData"; };

template <>
struct Record<UpgradeSaveItem> {
    static constexpr const char* name = "UpgradeSaveItem";
    static constexpr auto fields = std::make_tuple(
        F("name", &UpgradeSaveItem::name), F("id", &UpgradeSaveItem::id), F("level", &UpgradeSaveItem::level),
        F("maxLevel", &UpgradeSaveItem::maxLevel), F("valueBase", &UpgradeSaveItem::valueBase));
};

// The car's own members come first and the inherited pair last. Reading looks members up by name,
// so this order decides only how the stream is written.
template <>
struct Record<CarModelSaveData> {
    using C = CarModelSaveData;
    static constexpr const char* name = "CarModelSaveData";
    static constexpr auto fields = std::make_tuple(
        F("isRented", &C::isRented), F("rentCount", &C::rentCount), F("adsCount", &C::adsCount),
        F("currentColorIndex", &C::currentColorIndex), F("currentWheelIndex", &C::currentWheelIndex),
        F("currentPlateIndex", &C::currentPlateIndex), F("currentBodykitIndex", &C::currentBodykitIndex),
        F("currentRimIndex", &C::currentRimIndex), F("upgrade", &C::upgrade), F("color", &C::color),
        F("wheel", &C::wheel), F("plate", &C::plate), F("bodyKit", &C::bodyKit), F("rim", &C::rim),
        F("id", &Itembase::id), F("isOwner", &Itembase::isOwner));
};

template <>
struct Record<LevelResult> {
    static constexpr const char* name = "LevelResult";
    static constexpr auto fields =
        std::make_tuple(F("loseCrash", &LevelResult::loseCrash), F("loseTimeout", &LevelResult::loseTimeout));
};

template <>
struct Record<LevelEndlessResult> {
    static constexpr const char* name = "LevelEndlessResult";
    static constexpr auto fields = std::make_tuple(F("maxDistance", &LevelEndlessResult::maxDistance),
                                                   F("timePlay", &LevelEndlessResult::timePlay));
};

// The leading underscores belong to the names in the stream. Without them, the values in existing
// files would count as missing and fall back to their defaults.
template <>
struct Record<UserPlayResult> {
    using U = UserPlayResult;
    static constexpr const char* name = "UserPlayResult";
    static constexpr auto fields =
        std::make_tuple(F("_winPoint", &U::_winPoint), F("_losePoint", &U::_losePoint),
                        F("_winStreak", &U::_winStreak), F("_loseStreak", &U::_loseStreak),
                        F("totalWin", &U::totalWin), F("totalLose", &U::totalLose));
};

template <>
struct Record<LevelResultDatas> {
    using L = LevelResultDatas;
    static constexpr const char* name = "LevelResultDatas";
    static constexpr auto fields = std::make_tuple(
        F("totalMissionPlay", &L::totalMissionPlay), F("missionResult", &L::missionResult),
        F("endlessResult", &L::endlessResult), F("eventResult", &L::eventResult), F("dualResult", &L::dualResult));
};

// A member must be listed here to be saved at all. A file written before a member was added still
// loads, with a warning and the default from GameData; a member taken off the list is skipped with
// a warning when an older file holds it.
template <>
struct Record<GameData> {
    using G = GameData;
    static constexpr const char* name = "GameData";
    static constexpr auto fields = std::make_tuple(
        F("canShowRate", &G::canShowRate), F("goldCollected", &G::goldCollected),
        F("diamondCollected", &G::diamondCollected), F("currentLevel", &G::currentLevel),
        F("nitroCollected", &G::nitroCollected), F("plateNumberString", &G::plateNumberString),
        F("controlVihecle", &G::controlVihecle), F("CurrentCarIndex", &G::CurrentCarIndex),
        F("carDatas", &G::carDatas), F("chooseLang", &G::chooseLang), F("chooseAge", &G::chooseAge),
        F("dayLogin", &G::dayLogin), F("lastLogin", &G::lastLogin), F("freeSpin", &G::freeSpin),
        F("currentLevelChallenge", &G::currentLevelChallenge), F("playerLevel", &G::playerLevel),
        F("currentExp", &G::currentExp), F("currentLevelEvent", &G::currentLevelEvent),
        F("eventClaimSaveData", &G::eventClaimSaveData), F("tutorialSaveData", &G::tutorialSaveData),
        F("lastLoseEvent", &G::lastLoseEvent), F("eventPlayerName", &G::eventPlayerName),
        F("levelResultDatas", &G::levelResultDatas), F("currentLevelDual", &G::currentLevelDual),
        F("currentEventCount", &G::currentEventCount), F("firstOpen", &G::firstOpen),
        F("aiRandomSpeedSaveData", &G::aiRandomSpeedSaveData),
        F("aiRandomSpeedSaveDataEvent", &G::aiRandomSpeedSaveDataEvent));
};

// .NET lays an enum out as a type with a single field, value__, that holds the number, so the
// stream carries an object here and not a bare int.
constexpr const char* kEnumName = "ControlVihecle";
constexpr const char* kEnumMember = "value__";

// These traits tell TypeOf, Put and Get which branch a container member takes and which record it
// holds. Element exists only in the matching specializations, so it may be used only behind a test
// of value.
template <typename T> struct IsVector : std::false_type {};
template <typename E> struct IsVector<std::vector<E>> : std::true_type { using Element = E; };
template <typename T> struct IsOptional : std::false_type {};
template <typename E> struct IsOptional<std::optional<E>> : std::true_type { using Element = E; };
template <typename T> struct IsShared : std::false_type {};
template <typename E> struct IsShared<std::shared_ptr<E>> : std::true_type { using Element = E; };

const std::string& Library() {
    static const std::string lib(GameDataStream::kLibrary);
    return lib;
}

// The declared stream type of a member of C++ type M.
template <typename M>
NrbfType TypeOf() {
    // The choice is made at compile time. Optional and shared members declare the plain record
    // class, since in the stream both are references that may be null. A member type without a
    // case stops the build at the static_assert, whose condition depends on M so that it fires
    // only when that branch is used.
    if constexpr (std::is_same_v<M, int>) return NrbfType::Primitive(NrbfPrimitive::Int32);
    else if constexpr (std::is_same_v<M, bool>) return NrbfType::Primitive(NrbfPrimitive::Boolean);
    else if constexpr (std::is_same_v<M, float>) return NrbfType::Primitive(NrbfPrimitive::Single);
    else if constexpr (std::is_same_v<M, engine::DateTime>) return NrbfType::Primitive(NrbfPrimitive::DateTime);
    else if constexpr (std::is_same_v<M, std::string>) return NrbfType::String();
    else if constexpr (std::is_same_v<M, ControlVihecle>) return NrbfType::Class(kEnumName, Library());
    else if constexpr (IsVector<M>::value)
        return NrbfType::SystemClass(GameDataStream::ListTypeName(Record<typename IsVector<M>::Element>::name));
    else if constexpr (IsOptional<M>::value) return NrbfType::Class(Record<typename IsOptional<M>::Element>::name, Library());
    else if constexpr (IsShared<M>::value) return NrbfType::Class(Record<typename IsShared<M>::Element>::name, Library());
    else static_assert(sizeof(M) == 0, "no stream type for this member");
}

// Builds the descriptor of T from its Record on first use and returns the same one from then on,
// so all objects of T share it. Names and types are pushed in tuple order, the order in which
// Encoder::Rec pushes values; the two must stay in step, because an object's values carry no names
// of their own.
template <typename T>
const std::shared_ptr<const NrbfClass>& ClassOf() {
    static const std::shared_ptr<const NrbfClass> cls = [] {
        auto c = std::make_shared<NrbfClass>();
        c->name = Record<T>::name;
        c->library = Library();
        // Accessing a member through a T& yields a reference type, so it is stripped first;
        // otherwise TypeOf would see int& and match no case.
        std::apply(
            [&](const auto&... f) {
                (c->memberNames.push_back(f.name), ...);
                (c->memberTypes.push_back(TypeOf<std::remove_cvref_t<decltype(std::declval<T&>().*(f.ptr))>>()), ...);
            },
            Record<T>::fields);
        return c;
    }();
    return cls;
}

const std::shared_ptr<const NrbfClass>& EnumClass() {
    static const std::shared_ptr<const NrbfClass> cls = std::make_shared<const NrbfClass>(NrbfClass{
        kEnumName, Library(), {kEnumMember}, {NrbfType::Primitive(NrbfPrimitive::Int32)}});
    return cls;
}

// Describes a list by the three private fields of .NET's List. The library stays empty because the
// list itself is a system class; only its element array names the save's library.
template <typename E>
const std::shared_ptr<const NrbfClass>& ListClassOf() {
    static const std::shared_ptr<const NrbfClass> cls = std::make_shared<const NrbfClass>(NrbfClass{
        GameDataStream::ListTypeName(Record<E>::name),
        {},
        {"_items", "_size", "_version"},
        {NrbfType::Class(std::string(Record<E>::name) + "[]", Library()), NrbfType::Primitive(NrbfPrimitive::Int32),
         NrbfType::Primitive(NrbfPrimitive::Int32)}});
    return cls;
}

// The capacity a .NET list reaches when its items are added one by one.
size_t GrownCapacity(size_t n) {
    if (n == 0) return 0;
    // Capacity starts at 4 and doubles: 3 items give 4, 4 items still give 4, and 5 items give 8.
    size_t cap = 4;
    while (cap < n) cap *= 2;
    return cap;
}

// Builds the value tree of one stream. The two maps live as long as the encoder, so equal texts
// and empty arrays are shared across the whole tree; Encode makes a new encoder for each call.
class Encoder {
public:
    // Put comes back here for a nested record and List for each item, so one call on GameData
    // walks the entire save.
    template <typename T>
    NrbfValue Rec(const T& r) {
        auto o = std::make_shared<NrbfObject>();
        o->cls = ClassOf<T>();
        o->values.reserve(std::tuple_size_v<decltype(Record<T>::fields)>);
        // A comma fold runs left to right, so the values land in the order of the descriptor's
        // member names.
        std::apply([&](const auto&... f) { (o->values.push_back(Put(r.*(f.ptr))), ...); }, Record<T>::fields);
        return NrbfValue(std::move(o));
    }

private:
    // Follows the same cases as TypeOf; a type declared one way there and written another way here
    // would contradict the descriptor. An empty optional or null pointer becomes a null value.
    template <typename M>
    NrbfValue Put(const M& v) {
        if constexpr (std::is_same_v<M, int>) return NrbfValue(static_cast<int32_t>(v));
        else if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, float>) return NrbfValue(v);
        else if constexpr (std::is_same_v<M, engine::DateTime>) return NrbfValue(engine::NrbfDateTime{v.ToRawData()});
        else if constexpr (std::is_same_v<M, std::string>) return Text(v);
        else if constexpr (std::is_same_v<M, ControlVihecle>) {
            // An enum is a value type, so its object is marked inline, unlike the records and
            // lists, which are reached by reference.
            auto o = std::make_shared<NrbfObject>(
                NrbfObject{EnumClass(), {NrbfValue(static_cast<int32_t>(v))}, /*inlineValue=*/true});
            return NrbfValue(std::move(o));
        } else if constexpr (IsVector<M>::value) return List(v);
        else if constexpr (IsOptional<M>::value || IsShared<M>::value) return v ? Rec(*v) : NrbfValue();
    }

    // Equal texts are written once, as .NET does for its interned literals.
    NrbfValue Text(const std::string& s) {
        // One lookup both finds and inserts. A fresh entry holds a null value until the next line
        // fills it; later equal texts get that same value back.
        auto [it, fresh] = texts_.try_emplace(s);
        if (fresh) it->second = NrbfValue::Text(s);
        return it->second;
    }

    // Wraps the items in a list object. For 5 cars the array has 8 slots, 5 filled and 3 null, and
    // both _size and _version are 5.
    template <typename E>
    NrbfValue List(const std::vector<E>& items) {
        NrbfValue array;
        if (items.empty()) {
            // A new .NET list of one element type starts on one shared empty array.
            NrbfValue& empty = emptyArrays_[Record<E>::name];
            // A new map entry starts as null, which marks the first empty list of this element
            // type; the array is made then and reused for later ones.
            if (empty.isNull())
                empty = NrbfValue(std::make_shared<NrbfArray>(
                    NrbfArray{NrbfType::Class(Record<E>::name, Library()), {}}));
            array = empty;
        } else {
            auto a = std::make_shared<NrbfArray>();
            a->elementType = NrbfType::Class(Record<E>::name, Library());
            // Sized to the capacity and not the count. The slots past the last item stay null, and
            // the decoder does not read them because it stops at _size.
            a->elements.resize(GrownCapacity(items.size()));
            for (size_t i = 0; i < items.size(); ++i) a->elements[i] = Rec(items[i]);
            array = NrbfValue(std::move(a));
        }
        const int32_t n = static_cast<int32_t>(items.size());
        // _version counts the changes of a list built by adding each item once.
        auto o = std::make_shared<NrbfObject>(NrbfObject{ListClassOf<E>(), {array, NrbfValue(n), NrbfValue(n)}, false});
        return NrbfValue(std::move(o));
    }

    std::unordered_map<std::string, NrbfValue> texts_;
    // The keys are views of Record names, which are string literals and so outlive the map.
    std::unordered_map<std::string_view, NrbfValue> emptyArrays_;
};

// Abandons the whole load from any depth of nested records, with a text that names the class or
// member at fault.
struct DecodeError {
    std::string what;
};

// "System.Collections.Generic.List`1[[X, lib]]" -> "X"; empty for anything else.
std::string_view ListElement(std::string_view typeName) {
    if (!typeName.starts_with(kListPrefix) || !typeName.ends_with("]]")) return {};
    typeName.remove_prefix(kListPrefix.size());
    size_t comma = typeName.find(',');
    // Cuts at the first comma, so the library after it is not compared and a list written under
    // another library name still matches.
    return comma == std::string_view::npos ? std::string_view{} : typeName.substr(0, comma);
}

// Copies a value tree into C++ records, matching members by name so their order in the stream does
// not matter. Missing or unknown members only warn, while a value of the wrong type throws. Use
// one decoder per stream, since the record of warnings already given has to start empty.
class Decoder {
public:
    // Expects a freshly made record, because a plain member missing from the stream keeps whatever
    // out already holds.
    template <typename T>
    void Rec(const NrbfObject& o, T& out) {
        if (o.cls->isSystem() || o.cls->name != Record<T>::name)
            throw DecodeError{"found " + o.cls->name + " where " + Record<T>::name + " belongs"};
        std::apply(
            [&](const auto&... f) {
                (Member(o, f.name, out.*(f.ptr)), ...);
                // Members this record does not know are skipped, as the .NET reader does;
                // a damaged name shows in the log.
                for (const std::string& name : o.cls->memberNames)
                    if (((name != f.name) && ...)) WarnOnce(o.cls->name, name, "is not a member of the record; ignored");
            },
            Record<T>::fields);
    }

private:
    // Once per class and member in one stream: a list of cars would repeat it per car.
    void WarnOnce(const std::string& cls, const std::string& member, const char* what) {
        if (warned_.insert(cls + "." + member).second)
            engine::Log::Warning("[FileData] " + cls + "." + member + " " + what);
    }

    template <typename M>
    void Member(const NrbfObject& o, const char* name, M& out) {
        // A null pointer here means the object has no member of that name. A member that is
        // present but holds null is another case, left to Get.
        const NrbfValue* v = o.Member(name);
        if (!v) {
            WarnOnce(o.cls->name, name, "is missing from the stream; its default is kept");
            // A result record the stream lacks is absent, so the live one is kept.
            if constexpr (IsOptional<M>::value || IsShared<M>::value) out = M{};
            return;
        }
        Get(*v, out, o.cls->name, name);
    }

    std::set<std::string> warned_;

    // Never returns, so Get can use a pointer straight after the test that calls this on null.
    [[noreturn]] static void Wrong(const std::string& cls, const char* member, const char* expected) {
        throw DecodeError{cls + "." + member + " is not " + expected};
    }

    // The reverse of Put, with no conversion between types: an Int32 is not taken for a float
    // member. Texts, lists and nested records may be null in the stream; numbers, flags, dates and
    // the enum must have a value.
    template <typename M>
    void Get(const NrbfValue& v, M& out, const std::string& cls, const char* member) {
        if constexpr (std::is_same_v<M, int>) {
            const int32_t* x = v.as<int32_t>();
            if (!x) Wrong(cls, member, "an Int32");
            out = *x;
        } else if constexpr (std::is_same_v<M, bool>) {
            const bool* x = v.as<bool>();
            if (!x) Wrong(cls, member, "a Boolean");
            out = *x;
        } else if constexpr (std::is_same_v<M, float>) {
            const float* x = v.as<float>();
            if (!x) Wrong(cls, member, "a Single");
            out = *x;
        } else if constexpr (std::is_same_v<M, engine::DateTime>) {
            const engine::NrbfDateTime* x = v.as<engine::NrbfDateTime>();
            if (!x) Wrong(cls, member, "a DateTime");
            // Kind 3 is .NET's local time in the hour that repeats when clocks go back.
            const unsigned k = x->kindBits();
            // 0 and 1 map directly, while 2 and 3 both become Local, so the extra mark on a
            // repeated hour is not carried into the DateTime.
            const auto kind = k == 0 ? engine::DateTimeKind::Unspecified
                              : k == 1 ? engine::DateTimeKind::Utc
                                       : engine::DateTimeKind::Local;
            out = engine::DateTime(x->ticks(), kind);
        } else if constexpr (std::is_same_v<M, std::string>) {
            // std::string has no null state, so a null text and an empty one load alike, and the
            // next save writes both as an empty text.
            if (v.isNull()) out.clear();
            else if (const std::string* s = v.text()) out = *s;
            else Wrong(cls, member, "a string");
        } else if constexpr (std::is_same_v<M, ControlVihecle>) {
            const NrbfObject* o = v.object();
            if (!o || o->cls->isSystem() || o->cls->name != kEnumName) Wrong(cls, member, kEnumName);
            const NrbfValue* raw = o->Member(kEnumMember);
            if (!raw || !raw->as<int32_t>()) Wrong(cls, member, kEnumName);
            out = static_cast<ControlVihecle>(*raw->as<int32_t>());
        } else if constexpr (IsVector<M>::value) {
            using E = typename IsVector<M>::Element;
            // Cleared first, so a null list gives an empty vector and old items never mix with the
            // loaded ones.
            out.clear();
            if (v.isNull()) return;
            const NrbfObject* list = v.object();
            if (!list || !list->cls->isSystem() || ListElement(list->cls->name) != Record<E>::name)
                Wrong(cls, member, "a list of the expected records");
            const NrbfValue* items = list->Member("_items");
            const NrbfValue* size = list->Member("_size");
            if (!items || !size || !size->as<int32_t>()) Wrong(cls, member, "a whole list");
            const NrbfArray* array = items->array();
            // A null item array is let through here but counts as zero slots below, so it passes
            // only with a _size of 0.
            if (!array && !items->isNull()) Wrong(cls, member, "a list with an item array");
            const int32_t n = *size->as<int32_t>();
            // The array may be longer than the list, so 8 slots with a _size of 5 is normal, while
            // a _size of 9 is refused. The negative test comes first because the cast would turn
            // -1 into a huge count.
            if (n < 0 || static_cast<size_t>(n) > (array ? array->elements.size() : 0))
                throw DecodeError{cls + "." + member + " counts more items than it holds"};
            out.reserve(static_cast<size_t>(n));
            // A positive n proves that array is not null, given the check above. Null entries are
            // skipped, so the vector can end up shorter than n.
            for (int32_t i = 0; i < n; ++i) {
                const NrbfValue& e = array->elements[static_cast<size_t>(i)];
                if (e.isNull()) continue;  // a null entry carries nothing to keep
                const NrbfObject* eo = e.object();
                if (!eo) Wrong(cls, member, "a list of records");
                // The new item is filled in place, and nested lists inside it come back through
                // Get in the same way.
                Rec(*eo, out.emplace_back());
            }
        } else if constexpr (IsOptional<M>::value || IsShared<M>::value) {
            if (v.isNull()) {
                // Replaces the default as well: a new GameData already owns a LevelResultDatas,
                // which must not stay when the stream says null.
                out = M{};
                return;
            }
            const NrbfObject* o = v.object();
            if (!o) Wrong(cls, member, "a record");
            if constexpr (IsOptional<M>::value) Rec(*o, out.emplace());
            else {
                // Makes a new object for each reference, so whatever the old pointer shared is
                // left alone, and two references to one stream object would load as separate
                // copies.
                out = std::make_shared<typename IsShared<M>::Element>();
                Rec(*o, *out);
            }
        }
    }
};

// The classes a save file may hold; anything else makes the stream foreign.
bool IsSaveClass(const NrbfClass& c) {
    // Not derived from the Record specializations: a new record class needs an entry here too, or
    // files that hold it are refused on load.
    static const std::unordered_set<std::string_view> records = {
        Record<GameData>::name,      Record<LevelResultDatas>::name, Record<LevelResult>::name,
        Record<LevelEndlessResult>::name, Record<UserPlayResult>::name, Record<CarModelSaveData>::name,
        Record<UpgradeSaveItem>::name, Record<ColorSaveData>::name,  Record<WheelSaveData>::name,
        Record<PlateSaveData>::name, Record<BodyKitSaveData>::name,  Record<RimSaveData>::name,
        kEnumName};
    // The classes that may be the element of a list. GameData is missing on purpose of the layout:
    // it is the root, so a list of it is refused.
    static const std::unordered_set<std::string_view> listed = {
        Record<CarModelSaveData>::name, Record<UpgradeSaveItem>::name, Record<ColorSaveData>::name,
        Record<WheelSaveData>::name,    Record<PlateSaveData>::name,   Record<BodyKitSaveData>::name,
        Record<RimSaveData>::name};
    // For a system type that is not a list, ListElement finds no element name, so the lookup fails
    // and the type is refused.
    if (c.isSystem()) return listed.count(ListElement(c.name)) > 0;
    return records.count(c.name) > 0;
}

} // namespace

// The comma added here is where ListElement cuts the name off again, so the two have to change
// together.
std::string GameDataStream::ListTypeName(std::string_view elementClass) {
    std::string s(kListPrefix);
    s += elementClass;
    s += ", ";
    s += kLibrary;
    s += "]]";
    return s;
}

engine::NrbfWriteResult GameDataStream::Encode(const GameData* data) {
    // A stream written this way does not load again, since Decode reports a null root as an error.
    if (!data) return engine::NrbfWriter::Write(NrbfValue());
    Encoder e;
    return engine::NrbfWriter::Write(e.Rec(*data));
}

// Each failure path fills error and leaves data unset; ok and data are set together as the last
// step.
GameDataStream::Decoded GameDataStream::Decode(std::span<const uint8_t> bytes) {
    Decoded d;
    engine::NrbfReadOptions options;
    options.acceptClass = IsSaveClass;
    options.maxDepth = 16;  // GameData > list > array > car > list > array > item is 7
    // The .NET reader stops at the end record and ignores what follows.
    options.allowTrailingBytes = true;
    engine::NrbfReadResult r = engine::NrbfReader::Read(bytes, options);
    if (!r.ok) {
        d.error = r.error;
        return d;
    }
    if (r.consumed < bytes.size())
        engine::Log::Debug("[FileData] " + std::to_string(bytes.size() - r.consumed) +
                           " bytes after the end of the stream ignored");
    if (r.root.isNull()) {
        // A header naming root 0: nothing to load, which is not a save; the caller keeps it
        // aside rather than writing a fresh record over it.
        d.error = "the stream holds no root record";
        return d;
    }
    const NrbfObject* root = r.root.object();
    if (!root) {
        d.error = "the stream's root is not a record";
        return d;
    }
    try {
        // Filled through a local pointer and moved into the result only after Rec has returned, so
        // a throw halfway drops the partial record.
        auto data = std::make_shared<GameData>();
        Decoder().Rec(*root, *data);
        d.data = std::move(data);
        d.ok = true;
    } catch (const DecodeError& e) {
        d.error = e.what;
    }
    return d;
}
