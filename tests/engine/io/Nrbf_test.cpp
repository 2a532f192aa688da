// The object-stream codec against a stream made by Mono's binary formatter
// (data/nrbf_sample.bin, written by `Assembly-CSharp.exe sample` of tools/nrbf-peer),
// and against hand-made hostile streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

using namespace engine;

namespace {

// A file that cannot be opened gives an empty vector and no error, which is why the first test
// checks the size before reading.
std::vector<uint8_t> SampleBytes() {
    std::ifstream f(std::string(TURBOLANE_SOURCE_DIR) + "/tests/engine/io/data/nrbf_sample.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Looks up a member and falls back to a shared null value when v holds no object or has no such
// member, so lookups can be nested without checks in between. An absent member and a null one
// therefore look alike to the caller. The reference points into the parsed graph, so the read
// result must outlive it.
const NrbfValue& M(const NrbfValue& v, const char* name) {
    static const NrbfValue missing;
    const NrbfObject* o = v.object();
    const NrbfValue* m = o ? o->Member(name) : nullptr;
    return m ? *m : missing;
}

template <typename T>
uint64_t Bits(T v) {
    // Starts at zero because a float fills just four of the eight bytes; the others would be
    // undefined otherwise.
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
}

TEST(Nrbf, ReadsMonoStreamValueForValueAndWritesItBackByteForByte) {
    const std::vector<uint8_t> golden = SampleBytes();
    ASSERT_GT(golden.size(), 500u);
    NrbfReadResult r = NrbfReader::Read(golden);
    ASSERT_TRUE(r.ok) << r.error;
    // A reference, not a copy: r has to stay alive as long as s and the pointers taken from it are
    // in use.
    const NrbfValue& s = r.root;
    ASSERT_NE(s.object(), nullptr);
    EXPECT_EQ(s.object()->cls->name, "Sample");
    EXPECT_EQ(s.object()->cls->library, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    // The integer members mostly sit at or near the limits of their types, so a wrong width or a
    // lost sign changes the value.
    EXPECT_EQ(*M(s, "flag").as<bool>(), true);
    EXPECT_EQ(*M(s, "u8").as<uint8_t>(), 200);
    EXPECT_EQ(*M(s, "i8").as<int8_t>(), -100);
    EXPECT_EQ(*M(s, "i16").as<int16_t>(), -30000);
    EXPECT_EQ(*M(s, "u16").as<uint16_t>(), 60000);
    EXPECT_EQ(*M(s, "i32").as<int32_t>(), INT32_MIN);
    EXPECT_EQ(*M(s, "u32").as<uint32_t>(), UINT32_MAX);
    EXPECT_EQ(*M(s, "i64").as<int64_t>(), INT64_MIN);
    EXPECT_EQ(*M(s, "u64").as<uint64_t>(), UINT64_MAX);
    // Compared as bits because -0.0f == 0.0f holds, and a plain comparison would miss a lost sign.
    EXPECT_EQ(Bits(*M(s, "f32").as<float>()), 0x80000000u);  // -0
    EXPECT_EQ(*M(s, "f64").as<double>(), M_PI);
    EXPECT_EQ(*M(s, "ch").as<char32_t>(), U'\u00e9');
    EXPECT_EQ(M(s, "dec").as<NrbfDecimal>()->text, "-1.5");
    EXPECT_EQ(M(s, "span").as<NrbfTimeSpan>()->ticks, -1);
    // One stored value is split into ticks and kind bits, and both must be kept for the stream to
    // be written back unchanged.
    EXPECT_EQ(M(s, "when").as<NrbfDateTime>()->ticks(), 630822816000000000);
    EXPECT_EQ(M(s, "when").as<NrbfDateTime>()->kindBits(), 1u);

    EXPECT_EQ(*M(s, "text").text(), "Gr\u00fc\u00dfe \u20ac");
    EXPECT_EQ(*M(s, "empty").text(), "");
    EXPECT_TRUE(M(s, "none").isNull());
    EXPECT_EQ(M(s, "again").node(), M(s, "text").node()) << "a string referenced twice is one string";

    // value__ is the field in which .NET keeps the number of an enum, so an enum arrives as an
    // object with one member, stored inline in its holder.
    const NrbfValue& tint = M(s, "tint");
    ASSERT_NE(tint.object(), nullptr);
    EXPECT_TRUE(tint.object()->inlineValue);
    EXPECT_EQ(*M(tint, "value__").as<int32_t>(), 7);
    // Compares node identity, not content: a string shared between an outer object and a nested
    // one must stay a single node.
    EXPECT_EQ(M(M(s, "pair"), "b").node(), M(s, "text").node());
    // A boxed int is read straight from the member, with no wrapper object around it.
    EXPECT_EQ(*M(s, "boxed").as<int32_t>(), 42);

    EXPECT_EQ(M(s, "sameInts").node(), M(s, "ints").node()) << "one array behind two members";
    const NrbfArray* ints = M(s, "ints").array();
    ASSERT_NE(ints, nullptr);
    EXPECT_EQ(ints->elementType, NrbfType::Primitive(NrbfPrimitive::Int32));
    ASSERT_EQ(ints->elements.size(), 2u);
    EXPECT_EQ(*ints->elements[1].as<int32_t>(), -2);
    const NrbfArray* texts = M(s, "texts").array();
    ASSERT_EQ(texts->elements.size(), 3u);
    EXPECT_TRUE(texts->elements[1].isNull());
    const NrbfArray* objects = M(s, "objects").array();
    ASSERT_EQ(objects->elements.size(), 3u);
    EXPECT_EQ(*objects->elements[0].as<int64_t>(), 7);

    const NrbfArray* leaves = M(s, "leaves").array();
    ASSERT_NE(leaves, nullptr);
    // The format can store a run of nulls as one record, and the reader expands it, so the array
    // has its full length: 300 slots, of which 297 are null and 3 hold objects.
    ASSERT_EQ(leaves->elements.size(), 300u);
    size_t nulls = 0;
    for (const auto& e : leaves->elements) nulls += e.isNull();
    EXPECT_EQ(nulls, 297u);
    EXPECT_EQ(*M(leaves->elements[3], "v").as<int32_t>(), 2);
    EXPECT_EQ(leaves->elements[299].node(), leaves->elements[1].node());
    const NrbfValue& list = M(s, "list");
    EXPECT_TRUE(list.object()->cls->isSystem());
    // _items is the backing array of a .NET list, so 4 is its capacity and not the number of items
    // in use.
    EXPECT_EQ(M(list, "_items").array()->elements.size(), 4u);
    EXPECT_EQ(M(list, "_items").array()->elements[0].node(), leaves->elements[3].node());

    // Comparing bytes is stricter than comparing values: object ids, record order and the way null
    // runs are grouped must all match what Mono chose.
    NrbfWriteResult w = NrbfWriter::Write(r.root);
    ASSERT_TRUE(w.ok) << w.error;
    EXPECT_EQ(w.bytes, golden);
}

// With no object to store, the writer must still produce a stream that the reader accepts as
// complete.
TEST(Nrbf, NullRootRoundTrips) {
    NrbfWriteResult w = NrbfWriter::Write(NrbfValue());
    ASSERT_TRUE(w.ok);
    NrbfReadResult r = NrbfReader::Read(w.bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.root.isNull());
}

TEST(Nrbf, WriterRefusesValuesThatBreakTheirDeclaredTypes) {
    // Names and types run in parallel: n is an Int32, s a String and o a Class "C" of library "L".
    // Each row below puts one unsuitable value in one slot, or too few values in total, and the
    // expected text shows that the writer blamed the right member.
    auto cls = std::make_shared<NrbfClass>(NrbfClass{
        "C", "L", {"n", "s", "o"}, {NrbfType::Primitive(NrbfPrimitive::Int32), NrbfType::String(), NrbfType::Class("C", "L")}});
    struct Case {
        const char* name;
        std::vector<NrbfValue> values;
        const char* error;
    } cases[] = {
        {"float in an int member", {NrbfValue(1.0f), NrbfValue(), NrbfValue()}, "C.n"},
        {"object in a string member", {NrbfValue(1), NrbfValue(std::make_shared<NrbfObject>()), NrbfValue()}, "C.s"},
        {"primitive in a class member", {NrbfValue(1), NrbfValue(), NrbfValue(2)}, "C.o"},
        {"too few values", {NrbfValue(1)}, "differ in number"},
    };
    for (const Case& c : cases) {
        auto o = std::make_shared<NrbfObject>(NrbfObject{cls, c.values, false});
        NrbfWriteResult w = NrbfWriter::Write(NrbfValue(o));
        EXPECT_FALSE(w.ok) << c.name;
        EXPECT_NE(w.error.find(c.error), std::string::npos) << c.name << ": " << w.error;
    }
}

// Hand-made streams.
struct Bytes {
    std::vector<uint8_t> b;
    // Takes an int so that literals need no cast; the low eight bits are kept.
    Bytes& u8(int v) { b.push_back(uint8_t(v)); return *this; }
    Bytes& i32(int32_t v) {
        // Lowest byte first. The conversion to unsigned makes the shifts work on the bit pattern,
        // so -1 becomes four 0xFF bytes.
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        return *this;
    }
    Bytes& i64(uint64_t v) {
        for (int k = 0; k < 8; ++k) b.push_back(uint8_t(v >> (8 * k)));
        return *this;
    }
    Bytes& str(std::string_view s) {
        // The format stores a length in groups of seven bits, with the top bit meaning that
        // another byte follows. One byte is thus enough up to 127; from 128 on it would be read as
        // the start of a longer length.
        u8(int(s.size()));  // short strings only
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& add(const Bytes& o) { b.insert(b.end(), o.b.begin(), o.b.end()); return *this; }
};

// Record type 0, then root id, header id, major version 1 and minor version 0. The root defaults
// to 1 because most streams below give that id to their main object.
Bytes Header(int32_t root = 1) { return Bytes().u8(0).i32(root).i32(-1).i32(1).i32(0); }
// Id 2 matches the library that OneMember refers to. Leaving this record out is what the "unknown
// library" row does.
Bytes Lib(int32_t id = 2) { return Bytes().u8(12).i32(id).str("L"); }
// ClassWithMembersAndTypes `id` of class `name` with one member "m" of binary type `type`
// (2 Object, 4 Class "C" of library 2, 0 Primitive Int32), in library 2.
Bytes OneMember(int32_t id, int type, std::string_view name = "C") {
    Bytes b;
    // The value of "m" is not part of the result. The caller has to append it as the next record,
    // such as 10 for null or 9 and an id for a reference.
    b.u8(5).i32(id).str(name).i32(1).str("m").u8(type);
    // Extra type information follows the type byte just for some types: a class needs its name and
    // library, a primitive its type code, and Object needs nothing.
    if (type == 4) b.str("C").i32(2);
    if (type == 0) b.u8(8);
    return b.i32(2);
}
Bytes End() { return Bytes().u8(11); }

TEST(Nrbf, RefusesHostileStreamsWithAReason) {
    // These 20 bytes declare 2147483647 elements and fill them with a single null run of the same
    // length. The counts agree with each other, so the reader must weigh the length against the
    // size of the input before reserving room.
    const Bytes hugeArray = Bytes().u8(7).i32(3).u8(0).i32(1).i32(0x7FFFFFFF).u8(2).u8(14).i32(0x7FFFFFFF);
    // Some rows rest on exact numbers. The length bytes FF FF FF FF 7F carry 35 set bits, far
    // beyond an int32. C0 80 spells U+0000 in two bytes where one is enough, and ED A0 80 spells
    // the surrogate U+D800. The date is one tick past the last one .NET can represent,
    // 3155378975999999999. The null run covers 3 slots of an array of 2.
    struct Case {
        const char* name;
        Bytes bytes;
        // A fragment of the expected reason. Matching it proves that the stream was refused for
        // the intended flaw and not for an accident in the hand-made bytes.
        const char* error;
    } cases[] = {
        {"empty", Bytes(), "ends early"},
        {"no header", Bytes().u8(11), "no stream header"},
        {"other version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11), "version"},
        {"no message end", Header().add(Lib()).add(OneMember(1, 2)).u8(10), "ends early"},
        {"bytes after the end", Header(0).add(End()).u8(0), "after the end"},
        {"remoting call", Header().u8(21), "at top level"},
        {"members without types", Header().add(Lib()).u8(3).i32(1).str("C").i32(0).i32(2).add(End()), "at top level"},
        {"root missing", Header(5).add(Lib()).add(OneMember(1, 2)).u8(10).add(End()), "root object missing"},
        {"string length overflow", Header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F), "too long"},
        {"string longer than the stream", Header().u8(6).i32(1).u8(100).u8('a'), "ends early"},
        {"overlong UTF-8", Header().u8(6).i32(1).u8(2).u8(0xC0).u8(0x80).add(End()), "not UTF-8"},
        {"surrogate in UTF-8", Header().u8(6).i32(1).u8(3).u8(0xED).u8(0xA0).u8(0x80).add(End()), "not UTF-8"},
        {"member count beyond the stream", Header().add(Lib()).u8(5).i32(1).str("C").i32(1000000), "larger than the stream"},
        {"negative array length", Header().u8(16).i32(1).i32(-1), "negative"},
        {"array bigger than the input justifies", Header().add(hugeArray), "justifies"},
        {"null run longer than the array", Header().u8(16).i32(1).i32(2).u8(13).u8(3), "null run"},
        {"dangling reference", Header().add(Lib()).add(OneMember(1, 2)).u8(9).i32(7).add(End()), "missing object 7"},
        {"duplicate object id", Header().add(Lib()).add(OneMember(1, 2)).u8(6).i32(1).str("x").add(End()), "duplicate object id"},
        {"duplicate library id", Header().add(Lib()).add(Lib()), "duplicate library"},
        {"object id beyond the stream", Header(0).u8(6).i32(0x7FFFFFFF).str("x").add(End()), "out of range"},
        {"unknown library", Header().add(OneMember(1, 2)), "unknown library id 2"},
        {"class id without class", Header().u8(1).i32(1).i32(9), "refers to no class"},
        {"self reference", Header().add(Lib()).add(OneMember(1, 2)).u8(9).i32(1).add(End()), "cyclic"},
        {"cycle through two objects",
         Header().add(Lib()).add(OneMember(1, 2)).u8(9).i32(3).u8(1).i32(3).i32(1).u8(9).i32(1).add(End()), "cyclic"},
        {"unknown primitive", Header().add(Lib()).u8(5).i32(1).str("C").i32(1).str("m").u8(0).u8(4), "unknown primitive"},
        {"unknown member type", Header().add(Lib()).u8(5).i32(1).str("C").i32(1).str("m").u8(9), "unknown member type"},
        {"member named twice", Header().add(Lib()).u8(5).i32(1).str("C").i32(2).str("m").str("m"), "named twice"},
        {"string where a class was declared",
         Header().add(Lib()).add(OneMember(1, 4)).u8(6).i32(3).str("x").add(End()), "does not match"},
        {"reference to a string where a class was declared",
         Header().add(Lib()).add(OneMember(1, 4)).u8(9).i32(3).u8(6).i32(3).str("x").add(End()), "does not match"},
        {"primitive where a class was declared",
         Header().add(Lib()).add(OneMember(1, 4)).u8(8).u8(8).i32(5).add(End()), "primitive where"},
        {"date past the last day", Header().u8(15).i32(1).i32(1).u8(13).i64(3155378976000000000ull).add(End()),
         "date out of range"},
        {"rectangular array", Header().u8(7).i32(1).u8(2).i32(2), "one-dimensional"},
    };
    for (const Case& c : cases) {
        NrbfReadResult r = NrbfReader::Read(c.bytes.b);
        EXPECT_FALSE(r.ok) << c.name;
        // A refused stream must hand out no partly built graph.
        EXPECT_TRUE(r.root.isNull()) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(Nrbf, RefusesNestingDeeperThanTheLimit) {
    // By reference: a chain of objects, each holding the next.
    Bytes chain = Header().add(Lib());
    const int n = 40;
    // Object 1 refers to object 3, because id 2 already belongs to the library.
    chain.add(OneMember(1, 2)).u8(9).i32(2 + 1);
    // Each round adds an object that reuses the class of object 1 and refers to the next id.
    // Rounds 1 to 39 make ids 3 to 41.
    for (int i = 1; i < n; ++i) chain.u8(1).i32(2 + i).i32(1).u8(9).i32(2 + i + 1);
    // Object 42 ends the chain with a null, so the chain is 41 objects deep and has no cycle.
    chain.u8(1).i32(2 + n).i32(1).u8(10).add(End());
    // In place: objects written inside their holder's members.
    Bytes nested = Header().add(Lib()).add(OneMember(1, 2));
    // Each record stands where the value of its holder's "m" is expected, so the reader goes one
    // level down for each. The ids run from -10 to -49, and the null added below fills the
    // innermost member.
    for (int i = 0; i < n; ++i) nested.u8(1).i32(-(10 + i)).i32(1);
    nested.u8(10).add(End());

    NrbfReadOptions shallow;
    shallow.maxDepth = 16;
    for (const Bytes* b : {&chain, &nested}) {
        NrbfReadResult r = NrbfReader::Read(b->b, shallow);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("nested too deeply"), std::string::npos) << r.error;
        NrbfReadOptions deep;
        // This gives 48, which leaves room for the 41 objects of either stream. The same bytes
        // must then pass, so the failure above is due to the limit alone.
        deep.maxDepth = n + 8;
        EXPECT_TRUE(NrbfReader::Read(b->b, deep).ok) << "a depth within the limit is fine";
    }
}

TEST(Nrbf, EveryTruncationAndTheClassFilterFailCleanly) {
    const std::vector<uint8_t> golden = SampleBytes();
    // The loop stops one byte short of the full length, so even a stream that lacks just its last
    // byte has to be refused with a reason.
    for (size_t n = 0; n < golden.size(); ++n) {
        NrbfReadResult r = NrbfReader::Read(std::span(golden.data(), n));
        ASSERT_FALSE(r.ok) << "prefix of " << n << " bytes";
        ASSERT_FALSE(r.error.empty());
    }
    NrbfReadOptions onlySample;
    // Sample itself passes the filter, so the refusal has to come from a class used by one of its
    // members, and the error names that class.
    onlySample.acceptClass = [](const NrbfClass& c) { return c.name == "Sample"; };
    NrbfReadResult r = NrbfReader::Read(golden, onlySample);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("foreign class Tint"), std::string::npos) << r.error;
}

} // namespace
