/*
 * Checks how JSON text is mapped onto structs that list their members in a static Fields function,
 * and how such structs are written back. Reading works on an object that already holds its
 * defaults and replaces what the text supplies, so the expectations lean on the in-class initial
 * values. A bad field is refused by itself and FromJson still returns true, while text that is not
 * an object makes it return false. Refusals are observed in two places, the error vector passed in
 * and the log seen through LogCapture, which has to exist before the call.
 */
#include "engine/core/Log.h"
#include "engine/io/JsonMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Used by Foo both as a nested record and as a list element. Its defaults are neither zero nor
// empty, so a kept default can be told from a cleared member.
struct Bar {
    int x = 5;
    std::string name = "bar";
    static void Fields(JsonFields<Bar>& f) { f("x", &Bar::x)("name", &Bar::name); }
    bool operator==(const Bar&) const = default;
};

// Holds one member for each kind of value the tests map. The defaulted comparison covers the whole
// struct, so a change to any member shows up when two are compared. A member left out of Fields
// would be neither read nor written.
struct Foo {
    int a = 1;
    float b = 2.0f;
    std::string c = "c";
    std::vector<int> d{1, 2};
    Bar bar;
    bool e = false;
    double g = 0.5;
    int64_t big = 0;
    std::vector<Bar> bars;
    Vector3 pos{1, 2, 3};
    Quaternion rot{1, 0, 0, 0};
    std::vector<std::string> names;
    std::vector<bool> flags;

    // The order of these calls is the order of the keys in the written text, which the writing
    // test compares literally.
    static void Fields(JsonFields<Foo>& f) {
        f("a", &Foo::a)("b", &Foo::b)("c", &Foo::c)("d", &Foo::d)("bar", &Foo::bar)("e", &Foo::e)("g", &Foo::g)(
            "big", &Foo::big)("bars", &Foo::bars)("pos", &Foo::pos)("rot", &Foo::rot)("names", &Foo::names)(
            "flags", &Foo::flags);
    }
    bool operator==(const Foo&) const = default;
};

} // namespace

TEST(JsonMap, ReadsKnownKeysKeepsDefaultsIgnoresUnknown) {
    Foo foo;
    std::vector<std::string> errors;
    ASSERT_TRUE(FromJson(R"({"a": 7, "b": 3, "c": "hi", "d": [4, 5, 6], "bar": {"x": 9}, "e": true,
                             "big": 9007199254740993, "bars": [{"name": "n1"}, {"x": 2}],
                             "pos": {"y": 20}, "rot": {"x": 0, "y": 1, "z": 0, "w": 0},
                             "names": ["p", "q"], "flags": [true, false], "unknown": {"deep": [1]}})",
                         foo, &errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(7, foo.a);
    EXPECT_EQ(3.0f, foo.b);  // an integer is a fine float
    EXPECT_EQ("hi", foo.c);
    EXPECT_EQ((std::vector<int>{4, 5, 6}), foo.d);
    EXPECT_EQ((Bar{9, "bar"}), foo.bar);  // nested record: missing key kept too
    EXPECT_TRUE(foo.e);
    EXPECT_EQ(0.5, foo.g);
    // The number is 2^53 + 1, which a double cannot hold: it would come back as 9007199254740992.
    EXPECT_EQ(9007199254740993, foo.big);  // not through a double
    ASSERT_EQ(2u, foo.bars.size());
    // List elements start from Bar's defaults too: the first gives just a name and keeps x = 5,
    // the second gives just x and keeps "bar".
    EXPECT_EQ((Bar{5, "n1"}), foo.bars[0]);
    EXPECT_EQ((Bar{2, "bar"}), foo.bars[1]);
    EXPECT_EQ(Vector3(1, 20, 3), foo.pos);
    // The constructor takes w first, so x 0, y 1, z 0, w 0 in the text becomes (0, 0, 1, 0).
    EXPECT_EQ(Quaternion(0, 0, 1, 0), foo.rot);
    EXPECT_EQ((std::vector<std::string>{"p", "q"}), foo.names);
    EXPECT_EQ((std::vector<bool>{true, false}), foo.flags);
}

TEST(JsonMap, BadFieldsAreRefusedOneByOne) {
    struct Row {
        const char* json;      // always also sets "c" to "ok", which must apply
        const char* path;      // expected in the warning
        void (*check)(const Foo&);
    };
    // Integer limits are probed from both sides: 3000000000 is above 2147483647, -2147483649 is
    // one below the minimum, and 18446744073709551615 does not fit in 64 signed bits. Lists are
    // all or nothing, so [7, 2.5] leaves {1, 2} in place. Records are taken member by member, so a
    // bad bar.x still lets bar.name become "n".
    const Row rows[] = {
        {R"("a": 1.5)", "a:", [](const Foo& f) { EXPECT_EQ(1, f.a); }},
        {R"("a": "7")", "a:", [](const Foo& f) { EXPECT_EQ(1, f.a); }},
        {R"("a": true)", "a:", [](const Foo& f) { EXPECT_EQ(1, f.a); }},
        {R"("a": null)", "a:", [](const Foo& f) { EXPECT_EQ(1, f.a); }},
        {R"("a": 3000000000)", "a:", [](const Foo& f) { EXPECT_EQ(1, f.a); }},
        {R"("a": -2147483649)", "a:", [](const Foo& f) { EXPECT_EQ(1, f.a); }},
        {R"("a": 1e300)", "a:", [](const Foo& f) { EXPECT_EQ(1, f.a); }},
        {R"("b": "x")", "b:", [](const Foo& f) { EXPECT_EQ(2.0f, f.b); }},
        {R"("b": 1e39)", "b:", [](const Foo& f) { EXPECT_EQ(2.0f, f.b); }},  // infinite as a float
        {R"("b": [1])", "b:", [](const Foo& f) { EXPECT_EQ(2.0f, f.b); }},
        {R"("g": "1")", "g:", [](const Foo& f) { EXPECT_EQ(0.5, f.g); }},
        {R"("e": 1)", "e:", [](const Foo& f) { EXPECT_FALSE(f.e); }},
        {R"("big": 1.5)", "big:", [](const Foo& f) { EXPECT_EQ(0, f.big); }},
        {R"("big": 18446744073709551615)", "big:", [](const Foo& f) { EXPECT_EQ(0, f.big); }},
        {R"("d": [7, 2.5])", "d[1]:", [](const Foo& f) { EXPECT_EQ((std::vector<int>{1, 2}), f.d); }},
        {R"("d": {})", "d:", [](const Foo& f) { EXPECT_EQ((std::vector<int>{1, 2}), f.d); }},
        {R"("bar": 5)", "bar:", [](const Foo& f) { EXPECT_EQ(Bar{}, f.bar); }},
        {R"("bar": {"x": "no", "name": "n"})", "bar.x:",
         [](const Foo& f) { EXPECT_EQ((Bar{5, "n"}), f.bar); }},
        {R"("bars": [{"x": 1}, 3])", "bars[1]:", [](const Foo& f) { EXPECT_TRUE(f.bars.empty()); }},
        {R"("pos": {"x": "a", "y": 9})", "pos.x:", [](const Foo& f) { EXPECT_EQ(Vector3(1, 9, 3), f.pos); }},
        {R"("names": ["a", 1])", "names[1]:", [](const Foo& f) { EXPECT_TRUE(f.names.empty()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        Foo foo;
        std::vector<std::string> errors;
        LogCapture capture;
        // The bad field comes first and "c" after it, so a reader that stopped at the first
        // refusal would leave "c" at its default.
        ASSERT_TRUE(FromJson(std::string("{") + row.json + R"(, "c": "ok"})", foo, &errors));
        EXPECT_EQ("ok", foo.c);
        row.check(foo);
        ASSERT_EQ(1u, errors.size());
        // The colon that ends each path makes the match exact at its tail: an error for d[1] does
        // not satisfy a row expecting "d:".
        EXPECT_NE(std::string::npos, errors[0].find(std::string("[JsonMap] ") + row.path)) << errors[0];
        EXPECT_EQ(1u, capture.Count("[JsonMap]"));
    }
}

// The two values after the member pointer are the lowest and highest accepted, both inclusive: 100
// and 0.5 pass, 101 does not.
struct Bounded {
    int count = 3;
    float scale = 1.0f;
    static void Fields(JsonFields<Bounded>& f) { f("count", &Bounded::count, 0, 100)("scale", &Bounded::scale, 0.5f, 2.0f); }
};

TEST(JsonMap, BoundedFieldsRefuseValuesOutsideTheirRange) {
    struct Row {
        const char* json;
        int count;
        float scale;
        // Number of errors expected. In the second row -2147483648 fits an int but lies below 0,
        // and 2.5 lies above 2.0, so both fields keep their defaults and two errors are reported.
        size_t refused;
    } const rows[] = {
        {R"({"count": 100, "scale": 0.5})", 100, 0.5f, 0},
        {R"({"count": -2147483648, "scale": 2.5})", 3, 1.0f, 2},
        {R"({"count": 101})", 3, 1.0f, 1},
        {R"({"count": "x"})", 3, 1.0f, 1},  // a wrong kind is still refused once
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        Bounded b;
        std::vector<std::string> errors;
        LogCapture capture;
        ASSERT_TRUE(FromJson(row.json, b, &errors));
        EXPECT_EQ(row.count, b.count);
        EXPECT_FLOAT_EQ(row.scale, b.scale);
        EXPECT_EQ(row.refused, errors.size());
    }
    EXPECT_EQ(R"({"count":3,"scale":1.0})", ToJsonText(Bounded{}));
}

TEST(JsonMap, WholeNumbersWrittenAsFloatsFitIntFields) {
    Foo foo;
    std::vector<std::string> errors;
    // A fraction of zero is what counts, not the spelling: 3.0 is taken here, while 1.5 is refused
    // for the same member in the table above. The list holds the two ends of the int range.
    ASSERT_TRUE(FromJson(R"({"a": 3.0, "big": -2.0, "d": [-2147483648, 2147483647]})", foo, &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(3, foo.a);
    EXPECT_EQ(-2, foo.big);
    EXPECT_EQ((std::vector<int>{INT32_MIN, INT32_MAX}), foo.d);
}

TEST(JsonMap, TextThatIsNotAnObjectChangesNothing) {
    // Some of these are broken JSON, others are valid JSON whose top level is not an object. Both
    // kinds must give the same outcome.
    const char* texts[] = {"", "{", "{\"a\": }", "[1, 2]", "3", "null", "{\"a\": 1} trailing", "\"text\""};
    for (const char* text : texts) {
        Foo foo;
        std::vector<std::string> errors;
        LogCapture capture;
        EXPECT_FALSE(FromJson(text, foo, &errors)) << text;
        EXPECT_EQ(Foo{}, foo) << text;
        EXPECT_EQ(1u, errors.size()) << text;
        EXPECT_TRUE(capture.Contains("[JsonMap]")) << text;
    }
    // Deep nesting in a field is refused at the field, without walking it.
    Foo foo;
    // The first element of "d" is an array instead of an int, so the list keeps {1, 2}. Reading
    // "a" afterwards shows that the rest of the object is still processed.
    std::string deep = "{\"d\": [" + std::string(100000, '[') + std::string(100000, ']') + "], \"a\": 4}";
    EXPECT_TRUE(FromJson(deep, foo));
    EXPECT_EQ(4, foo.a);
    EXPECT_EQ((std::vector<int>{1, 2}), foo.d);

    // The 5 is a marker: a failed parse must leave the target as it was.
    nlohmann::json parsed = 5;
    EXPECT_FALSE(ParseJson("{nope}", parsed));
    EXPECT_EQ(5, parsed);
    ASSERT_TRUE(ParseJson("{\"k\": [1, 2]}", parsed));
    EXPECT_EQ(2, parsed["k"][1]);
}

TEST(JsonMap, WritesInDeclarationOrderAndReadsBack) {
    Foo foo;
    foo.a = 42;
    // Must be written as 0.1. Widened to a double first, the same float would print as
    // 0.10000000149011612.
    foo.b = 0.1f;
    foo.bars = {Bar{1, "one"}};
    foo.names = {"x"};
    foo.flags = {true};
    foo.pos = Vector3(0.5f, -1, 2);
    std::string text = ToJsonText(foo);
    EXPECT_EQ(0u, text.find(R"({"a":42,"b":0.1,"c":"c","d":[1,2],"bar":{"x":5,"name":"bar"},)")) << text;
    EXPECT_NE(std::string::npos, text.find(R"("pos":{"x":0.5,"y":-1.0,"z":2.0})")) << text;
    Foo back;
    // The default of d equals what was written, so it is emptied to prove that the list comes from
    // the text.
    back.d.clear();
    ASSERT_TRUE(FromJson(text, back));
    EXPECT_EQ(foo, back);

    // Non-finite values never reach a file.
    foo.b = std::numeric_limits<float>::infinity();
    foo.g = std::nan("");
    std::vector<std::string> errors;
    nlohmann::ordered_json json = ToJson(foo, &errors);
    // A non-finite number becomes null under its key, with one error for each, instead of making
    // the write fail.
    EXPECT_TRUE(json["b"].is_null());
    EXPECT_TRUE(json["g"].is_null());
    EXPECT_EQ(2u, errors.size());
    // Bad UTF-8 in a text is replaced, not thrown.
    foo.c = "\xff\xfe";
    // The JSON library's dump throws on invalid UTF-8 by default, so getting any text back shows
    // that another handling is chosen.
    EXPECT_FALSE(ToJsonText(foo).empty());
}
