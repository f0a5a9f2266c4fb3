/*
 * Checks that ToJson and FromJson carry plain structs to JSON text and back. The sample structs
 * offer a Fields method that hands names and members to a visitor in turn, so one list serves
 * writing, reading and the order of the output. The fixture gathers logged lines, and the tests
 * count them beside comparing values, since a mistyped field is reported there while the parse as
 * a whole still succeeds.
 */
#include "platform/prefs/json_record.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "platform/core/debug.h"

using namespace platform;

namespace {

struct Stats {
    bool NoAds = false;
    int GamePlayCount = 0;
    int TotalScore = 0;
    template <class V>
    void Fields(V& v) {
        v("NoAds", NoAds);
        v("GamePlayCount", GamePlayCount);
        v("TotalScore", TotalScore);
    }
};

// Enumerators are written as their number, so Chest appears as 2 and reordering them would change
// what saved text means.
enum class Kind { Skin, Weapon, Chest };

struct Inner {
    int id = 0;
    float weight = 0;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("weight", weight);
    }
    bool operator==(const Inner&) const = default;
};

struct Sample {
    int Level = -1;  // a first-run value that a missing field must not bring back
    Kind kind = Kind::Skin;
    float speed = 0;
    double exact = 0;
    std::string name;
    std::vector<int> progress;
    Inner inner;
    std::vector<Inner> items;
    template <class V>
    void Fields(V& v) {
        v("Level", Level);
        v("kind", kind);
        v("speed", speed);
        v("exact", exact);
        v("name", name);
        v("progress", progress);
        v("inner", inner);
        v("items", items);
    }
    bool operator==(const Sample&) const = default;
};

class JsonRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener captures this, so TearDown has to remove it before the fixture and its log
        // are destroyed.
        Debug::SetListener([this](bool, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { Debug::SetListener(nullptr); }
    std::vector<std::string> log;
};

TEST_F(JsonRecordTest, WritesFieldsInOrderWithoutWhiteSpace) {
    EXPECT_EQ(ToJson(Stats{}), R"({"NoAds":false,"GamePlayCount":0,"TotalScore":0})");

    // The float 0.1f must come out as 0.1, not with the extra digits it shows once widened to
    // double.
    Sample s{7, Kind::Chest, 0.1f, 0.1, "say \"hi\"", {0, 3}, {2, 1.5f}, {{1, -2.0f}}};
    EXPECT_EQ(
        ToJson(s),
        R"({"Level":7,"kind":2,"speed":0.1,"exact":0.1,"name":"say \"hi\"",)"
        R"("progress":[0,3],"inner":{"id":2,"weight":1.5},"items":[{"id":1,"weight":-2.0}]})");
}

TEST_F(JsonRecordTest, RoundTripsEveryValueExactly) {
    for (float f : {0.1f, 1.0f / 3.0f, FLT_MAX, -FLT_TRUE_MIN, 16777216.0f, 1e-7f}) {
        Sample s;
        s.speed = f;
        s.exact = static_cast<double>(f) / 3.0;
        s.name = "caf\xc3\xa9";
        s.items = {{1, f}, {2, -f}};
        Sample back;
        ASSERT_TRUE(FromJson(ToJson(s), back));
        EXPECT_EQ(back, s) << ToJson(s);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(JsonRecordTest, TolerantReads) {
    struct Case {
        const char* text;
        bool parses;
        Sample expected;  // fields not named in the text read as 0, false or empty
        size_t logLines;
    };
    const std::string deep = R"({"Level":4,"x":)" + std::string(100000, '[') + "}";
    // Range is checked against the target type: 4294967296 is 2 to the power 32 and does not fit
    // an int, and 3.5e38 is above FLT_MAX, so speed reads as 0 with one line while the double
    // takes it. GamePlayCount is no field of Sample and passes without a line.
    const Case cases[] = {
        {deep.c_str(), false, {.Level = 0}, 1},
        {R"({"Level":4,"Unknown":[1,2],"extra":{"a":1}})", true, {.Level = 4}, 0},
        {R"({})", true, {.Level = 0}, 0},
        {R"({"Level":"4","speed":true,"name":5,"kind":1.5})", true, {.Level = 0}, 4},
        {R"({"Level":4294967296,"GamePlayCount":-1})", true, {.Level = 0}, 1},
        {R"({"speed":3.5e38,"exact":3.5e38})", true, {.Level = 0, .exact = 3.5e38}, 1},
        // A bad item stays in place as 0 so that later items keep their index.
        {R"({"progress":[1,"x",3,null]})", true, {.Level = 0, .progress = {1, 0, 3, 0}}, 2},
        {R"({"inner":[1],"items":[{"id":3},7]})", true, {.Level = 0, .items = {{3, 0}, {0, 0}}}, 2},
        {R"({"Level":1,"Level":2})", true, {.Level = 2}, 0},
        {R"({"Level":4,)", false, {.Level = 0}, 1},
        {R"([1,2])", false, {.Level = 0}, 1},
        {"", false, {.Level = 0}, 1},
        {"\xff\xfe{}", false, {.Level = 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        // Each member starts with a value other than its empty one, so anything left from before
        // the read shows up, also after a failed parse.
        Sample s{9, Kind::Weapon, 3, 3, "old", {5}, {5, 5}, {{5, 5}}};
        EXPECT_EQ(FromJson(c.text, s, "com.zu..gamedata"), c.parses);
        EXPECT_EQ(s, c.expected) << ToJson(s);
        EXPECT_EQ(log.size(), c.logLines);
        for (auto& line : log) EXPECT_NE(line.find("com.zu..gamedata"), std::string::npos);
    }
}

TEST_F(JsonRecordTest, NamesTheMistypedFieldByItsPath) {
    Sample s;
    FromJson(R"({"items":[{"id":1},{"weight":"heavy"}]})", s, "store");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("items[1].weight"), std::string::npos) << log[0];
}

}  // namespace
