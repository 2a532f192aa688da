// GameData to the object stream and back, and what a reader must refuse or tolerate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "foundation/data/GameDataStream.h"
#include "tests/foundation/SaveFixtures.h"

using namespace engine;

namespace {

// A failed write is recorded but does not stop the test, so the caller still gets whatever bytes
// came out and goes on to decode them.
std::vector<uint8_t> Encode(const GameData& g) {
    NrbfWriteResult w = GameDataStream::Encode(&g);
    EXPECT_TRUE(w.ok) << w.error;
    return w.bytes;
}

// The stream as a graph to edit, then back to bytes.
NrbfValue Graph(const GameData& g) {
    // Starting from real encoded bytes means an edit changes exactly one thing in a stream that is
    // otherwise what the encoder writes.
    NrbfReadResult r = NrbfReader::Read(Encode(g));
    EXPECT_TRUE(r.ok) << r.error;
    return r.root;
}
std::vector<uint8_t> Bytes(const NrbfValue& root) {
    NrbfWriteResult w = NrbfWriter::Write(root);
    EXPECT_TRUE(w.ok) << w.error;
    return w.bytes;
}
// The reference points into the graph itself, so an edit made through it shows up when the root is
// written again. The member must exist and hold an object.
NrbfObject& Obj(const NrbfValue& v, const char* member) {
    const NrbfValue* m = v.object()->Member(member);
    EXPECT_TRUE(m && m->object()) << member;
    return *m->object();
}
// Gives `o` a class without `member` (the values follow).
void DropMember(NrbfObject& o, const char* member) {
    // The class description is held by shared pointer, so it is copied before editing; changing it
    // in place would alter any other object that points to the same one.
    auto cls = std::make_shared<NrbfClass>(*o.cls);
    int i = cls->IndexOf(member);
    // A fatal check in a helper returns from the helper alone. Here it stops an index of -1 from
    // reaching the erases below.
    ASSERT_GE(i, 0) << member;
    // Names, types and values are parallel lists. The same index has to go from all three, or the
    // members after it would pair with the wrong values.
    cls->memberNames.erase(cls->memberNames.begin() + i);
    cls->memberTypes.erase(cls->memberTypes.begin() + i);
    o.values.erase(o.values.begin() + i);
    o.cls = cls;
}

// The record is filled with values that are easy to lose on the way: multi-byte text, empty
// strings, integer limits, special floats, date limits and an absent result. Both sides are
// compared as dumps, not field by field.
TEST(GameDataStream, RoundTripsEveryFieldAndEdgeValue) {
    GameData g = savefixtures::MakeRecord(5);
    g.plateNumberString = "Ünï \xF0\x9F\x9A\x97 ß";
    g.eventPlayerName.clear();
    g.goldCollected = std::numeric_limits<int>::max();
    g.diamondCollected = std::numeric_limits<int>::min();
    // NaN is unequal even to itself, so comparing this field directly would fail after a perfect
    // round trip.
    g.currentExp = std::numeric_limits<float>::quiet_NaN();
    g.controlVihecle = ControlVihecle::TiltSteering;
    g.lastLogin = DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
    g.lastLoseEvent = DateTime::MinValue;
    g.levelResultDatas->eventResult->_winPoint = std::numeric_limits<float>::infinity();
    // Negative zero compares equal to zero although its bits differ, so a plain float comparison
    // could not notice a lost sign.
    g.levelResultDatas->dualResult->_losePoint = -0.0f;
    g.levelResultDatas->endlessResult.reset();
    g.carDatas[1].color.clear();
    g.carDatas[2].upgrade[0].name.clear();

    GameDataStream::Decoded d = GameDataStream::Decode(Encode(g));
    ASSERT_TRUE(d.ok) << d.error;
    ASSERT_TRUE(d.data);
    EXPECT_EQ(savefixtures::Dump(*d.data), savefixtures::Dump(g));
}

TEST(GameDataStream, ListsLookLikeDotNetLists) {
    GameData g = savefixtures::MakeRecord(5);
    // Two different cars get an empty list of the same element type, which sets up the shared
    // array check further down.
    g.carDatas[0].bodyKit.clear();
    g.carDatas[1].bodyKit.clear();
    NrbfValue root = Graph(g);
    const NrbfObject& cars = Obj(root, "carDatas");
    EXPECT_EQ(cars.cls->name, GameDataStream::ListTypeName("CarModelSaveData"));
    EXPECT_TRUE(cars.cls->isSystem());
    EXPECT_EQ(*cars.Member("_size")->as<int32_t>(), 5);
    const NrbfArray* items = cars.Member("_items")->array();
    ASSERT_NE(items, nullptr);
    // A .NET list grows from 0 to 4 slots and then doubles. The fifth add therefore takes it from
    // 4 to 8, leaving slots 5 to 7 null while _size stays 5.
    EXPECT_EQ(items->elements.size(), 8u) << "capacity as a list grown by adding";
    EXPECT_TRUE(items->elements[5].isNull());
    // Empty lists of one element type share one empty array, as new .NET lists do.
    const NrbfValue& kits0 = *items->elements[0].object()->Member("bodyKit");
    const NrbfValue& kits1 = *items->elements[1].object()->Member("bodyKit");
    // This compares the nodes themselves, not their contents: two separate empty arrays would look
    // alike and still fail.
    EXPECT_EQ(kits0.object()->Member("_items")->node(), kits1.object()->Member("_items")->node());
    const NrbfObject& steering = Obj(root, "controlVihecle");
    // A .NET enum is a value type with a single field, value__, so it is stored in place inside
    // its owner and not as a reference to another record.
    EXPECT_TRUE(steering.inlineValue);
    EXPECT_EQ(*steering.Member("value__")->as<int32_t>(), 0);
}

// Gives `o` a class with one more Int32 member `member` holding `value`.
void AddMember(NrbfObject& o, const char* member, int32_t value) {
    // As in DropMember, the class is copied first and the three parallel lists change together;
    // here the new member goes at the end of each.
    auto cls = std::make_shared<NrbfClass>(*o.cls);
    cls->memberNames.push_back(member);
    cls->memberTypes.push_back(NrbfType::Primitive(NrbfPrimitive::Int32));
    o.values.push_back(NrbfValue(value));
    o.cls = cls;
}

TEST(GameDataStream, MissingMembersKeepFreshValuesAndAMissingResultKeepsTheLiveOne) {
    GameData g = savefixtures::MakeRecord(1);
    g.currentLevel = 9;
    NrbfValue root = Graph(g);
    // The old name is dropped here and a misspelt one added below, so the stream has both a member
    // too few and a member it should not have.
    DropMember(*root.object(), "currentLevel");
    DropMember(Obj(root, "levelResultDatas"), "endlessResult");
    AddMember(*root.object(), "currentLevle", 9);  // a damaged name

    // The capture has to exist before the decode, since the warnings are logged while the members
    // are being matched.
    engine::LogCapture log;
    GameDataStream::Decoded d = GameDataStream::Decode(Bytes(root));
    ASSERT_TRUE(d.ok) << d.error;
    // Each damaged name is visible, once.
    EXPECT_EQ(1u, log.Count("GameData.currentLevel is missing from the stream"));
    EXPECT_EQ(1u, log.Count("GameData.currentLevle is not a member of the record"));
    EXPECT_EQ(1u, log.Count("LevelResultDatas.endlessResult is missing"));
    // The encoded record held 9, so 1 can only be the value a fresh record starts with.
    EXPECT_EQ(d.data->currentLevel, 1);
    // Dropping a member shifts the positions of those after it; an intact neighbour shows that
    // values still reach the right fields.
    EXPECT_EQ(d.data->goldCollected, g.goldCollected);
    ASSERT_TRUE(d.data->levelResultDatas);
    // A missing result is left empty instead of being filled with a fresh one, so that the update
    // below can tell "not in the stream" from "all zero".
    EXPECT_FALSE(d.data->levelResultDatas->endlessResult.has_value());

    LevelResultDatas live;
    live.endlessResult->maxDistance = 777;
    // The empty endless result leaves the live 777 alone, while a plain counter that was in the
    // stream is copied over.
    live.UpdateFromSaveData(d.data->levelResultDatas.get());
    EXPECT_EQ(live.endlessResult->maxDistance, 777);
    EXPECT_EQ(live.totalMissionPlay, g.levelResultDatas->totalMissionPlay);
}

TEST(GameDataStream, ReadsEveryDateKindIncludingAmbiguousLocal) {
    // In much of Europe the clocks went back on this night, so 02:30 local time happened twice.
    const int64_t ticks = DateTime(2023, 10, 29, 2, 30, 0).Ticks();
    struct Case {
        // A .NET date carries its kind in two bits beside the ticks. Value 3 is a local time in
        // the repeated hour; it reads back as Local, like 2, with the ticks unchanged.
        unsigned bits;
        DateTimeKind kind;
    } cases[] = {{0, DateTimeKind::Unspecified}, {1, DateTimeKind::Utc}, {2, DateTimeKind::Local},
                 {3, DateTimeKind::Local}};
    for (const Case& c : cases) {
        NrbfValue root = Graph(GameData());
        NrbfObject& o = *root.object();
        o.values[o.cls->IndexOf("lastLoseEvent")] = NrbfValue(NrbfDateTime::Make(ticks, c.bits));
        GameDataStream::Decoded d = GameDataStream::Decode(Bytes(root));
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.data->lastLoseEvent.Ticks(), ticks);
        EXPECT_EQ(d.data->lastLoseEvent.Kind(), c.kind) << "kind bits " << c.bits;
    }
}

// Each edit breaks one rule in an otherwise good graph and leaves it writable, so the refusal has
// to come from the decoder. The expected text is a fragment of the error, which ties the refusal
// to that rule.
TEST(GameDataStream, RefusesStreamsThatAreNotThisGraph) {
    using Edit = void (*)(NrbfValue&);
    struct Case {
        const char* name;
        Edit edit;
        const char* error;
    } cases[] = {
        {"root of another class",
         [](NrbfValue& r) {
             auto cls = std::make_shared<NrbfClass>(*r.object()->cls);
             cls->name = "Other";
             r.object()->cls = cls;
         },
         "foreign class Other"},
        {"an int member holding a float",
         [](NrbfValue& r) {
             auto cls = std::make_shared<NrbfClass>(*r.object()->cls);
             int i = cls->IndexOf("currentLevel");
             // The declared type and the value change together. With one of them alone the stream
             // would contradict itself, and the test would no longer be about the record's own
             // type.
             cls->memberTypes[i] = NrbfType::Primitive(NrbfPrimitive::Single);
             r.object()->values[i] = NrbfValue(1.0f);
             r.object()->cls = cls;
         },
         "GameData.currentLevel is not an Int32"},
        {"a list counting more than it holds",
         [](NrbfValue& r) { Obj(r, "carDatas").values[1] = NrbfValue(int32_t(99)); },
         "counts more items than it holds"},
        {"a record where another belongs",
         [](NrbfValue& r) {
             // Both classes belong to the save, so a check for foreign names alone would let this
             // through; the class has to match the member that holds it.
             NrbfObject& results = Obj(r, "levelResultDatas");
             results.values[results.cls->IndexOf("missionResult")] =
                 *results.Member("endlessResult");
         },
         "found LevelEndlessResult where LevelResult belongs"},
        {"a foreign class anywhere",
         [](NrbfValue& r) {
             auto cls = std::make_shared<NrbfClass>(
                 NrbfClass{"System.Collections.Hashtable", {}, {"x"}, {NrbfType::Primitive(NrbfPrimitive::Int32)}});
             NrbfObject& results = Obj(r, "levelResultDatas");
             // The mission object is copied and given a class with one member and one matching
             // value. The foreign name then sits two levels below the root, in a well-formed
             // record.
             auto mission = std::make_shared<NrbfObject>(*results.Member("missionResult")->object());
             mission->cls = cls;
             mission->values = {NrbfValue(int32_t(1))};
             results.values[results.cls->IndexOf("missionResult")] = NrbfValue(mission);
         },
         "foreign class System.Collections.Hashtable"},
    };
    for (const Case& c : cases) {
        // The edits work in place, so each case needs a graph of its own.
        NrbfValue root = Graph(savefixtures::MakeRecord(2));
        c.edit(root);
        GameDataStream::Decoded d = GameDataStream::Decode(Bytes(root));
        EXPECT_FALSE(d.ok) << c.name;
        // A refusal must hand back no data at all, not a partly filled record.
        EXPECT_FALSE(d.data) << c.name;
        EXPECT_NE(d.error.find(c.error), std::string::npos) << c.name << ": " << d.error;
    }
}

// A header naming root 0 used to load as "nothing saved yet", and the save was replaced.
TEST(GameDataStream, AStreamWithNoRootRecordIsUnreadable) {
    // Writing a null record succeeds, so refusing it is up to the reader.
    NrbfWriteResult w = GameDataStream::Encode(nullptr);
    ASSERT_TRUE(w.ok);
    GameDataStream::Decoded d = GameDataStream::Decode(w.bytes);
    EXPECT_FALSE(d.ok);
    EXPECT_FALSE(d.data);
    EXPECT_NE(d.error.find("no root record"), std::string::npos) << d.error;
}

// As the .NET reader does, whatever follows the end record is not read.
TEST(GameDataStream, BytesAfterTheEndRecordAreIgnored) {
    GameData g = savefixtures::MakeRecord(2);
    std::vector<uint8_t> bytes = Encode(g);
    bytes.insert(bytes.end(), {0x0B, 0xFF, 0x00, 0x42});
    GameDataStream::Decoded d = GameDataStream::Decode(bytes);
    ASSERT_TRUE(d.ok) << d.error;
    // The extra bytes must neither fail the decode nor disturb what was read before them.
    EXPECT_EQ(d.data->goldCollected, g.goldCollected);
}

} // namespace
