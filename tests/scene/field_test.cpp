/*
 * Checks how component fields travel between JSON and live objects, in both directions. A small
 * scene is built as text around the fields under test and loaded. Good values are compared in
 * memory, written out and loaded again, while bad values must fail the load with a message giving
 * place and reason. The second object in that scene is there as a target for references.
 */
#include <nlohmann/json.hpp>

#include "platform/scene/scene_writer.h"
#include "scene_fixture.h"

using namespace platform;

namespace {

// One object with an AllKinds component whose fields are the given JSON, and a target object.
std::string OneObject(const std::string& fields) {
    // `fields` is pasted in as it is, so it must be a complete JSON object. Object 2 is a child of
    // object 1, which leaves a single root and lets `ref` 2 point at an object listed later.
    return R"({ "objects": [
      { "id": 1, "name": "Thing", "components": [ { "type": "AllKinds", "fields": )" +
           fields + R"( } ] },
      { "id": 2, "name": "Other", "parent": 1,
        "components": [ { "type": "Marker", "fields": { "value": 9 } } ] } ] })";
}

// Several values sit where a narrower type would fail: 255 is the top of a byte, −9000000000 does
// not fit 32 bits, and 18000000000000000000 is beyond a signed 64-bit number but within an
// unsigned one. `tint` leaves out its alpha.
const char* kEveryKind = R"({
  "enabled": false, "flag": true, "count": -7, "small": 255, "big": -9000000000,
  "huge": 18000000000000000000, "speed": 0.3, "precise": 0.1, "label": "hi",
  "mood": "Angry", "plain": 1, "v2": [1, 2], "v3": [1.5, -2, 3], "v4": [1, 2, 3, 4],
  "cell": [-3, 4], "tint": [1, 0.5, 0.25], "turn": [0, 0, 90], "list": [3, 1, 2],
  "pair": [[1, 0, 0], [0, 1, 0]], "stats": { "hp": 5, "weights": [0.5] },
  "statsList": [ { "hp": 1 }, { "hp": 2, "weights": [1, 2] } ],
  "target": { "ref": 2 }, "anchor": { "ref": 2 }, "marker": { "ref": 2 },
  "anyBehaviour": { "ref": 2, "component": "Marker" },
  "prefab": { "asset": "Props/Crate" }, "prefabMarker": { "asset": "Props/Crate" },
  "notes": { "asset": "notes" } })";

}  // namespace

TEST_F(SceneTest, EveryFieldKindReadsAndWritesBack) {
    LoadResult r = Load(OneObject(kEveryKind));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* k = r.roots[0]->GetComponent<AllKinds>();
    GameObject* other = r.roots[0]->transform()->GetChild(0)->gameObject();
    GameObject* crate = Resources::Load<GameObject>("Props/Crate");
    EXPECT_FALSE(k->enabled());
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -7);
    EXPECT_EQ(k->small, 255);
    EXPECT_EQ(k->big, -9000000000LL);
    EXPECT_EQ(k->huge, 18000000000000000000ULL);
    EXPECT_FLOAT_EQ(k->speed, 0.3f);
    EXPECT_EQ(k->mood, Mood::Angry);
    // This enum is written as a number, whereas `mood` above goes by name.
    EXPECT_EQ(k->plain, Plain::B);
    // With three numbers given, alpha becomes 1.
    EXPECT_EQ(k->tint, (Color{1, 0.5f, 0.25f, 1}));
    // The angles pass through a quaternion and back, so they return only approximately.
    EXPECT_NEAR(k->turn.eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(k->list, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(k->statsList[1].weights, (std::vector<float>{1, 2}));
    EXPECT_EQ(k->target.get(), other);
    // The same `ref` 2 gives an object, its transform or one of its components, depending on the
    // type of the field.
    EXPECT_EQ(k->anchor.get(), other->transform());
    EXPECT_EQ(k->marker.get(), other->GetComponent<Marker>());
    // The field accepts more than one type of component, so its JSON names the one that is meant.
    EXPECT_EQ(k->anyBehaviour.get(), other->GetComponent<Marker>());
    EXPECT_EQ(k->prefab.get(), crate);
    EXPECT_EQ(k->prefabMarker.get(), crate->GetComponent<Marker>());
    ASSERT_TRUE(k->notes);
    EXPECT_EQ(k->notes->text, "first line\nsecond line\n");

    // What is written reads back to the same fields, and writes out the same again.
    nlohmann::ordered_json first = SceneWriter::Dump(r.roots);
    auto fields = first["objects"][0]["components"][0]["fields"];
    // The nearest float to 0.3 is about 0.300000012 when widened to double. The writer has to give
    // the short form that was read, not those extra digits.
    EXPECT_EQ(fields["speed"], 0.3);
    EXPECT_EQ(fields["mood"], "Angry");
    EXPECT_EQ(fields["tint"], nlohmann::ordered_json::parse("[1, 0.5, 0.25, 1]"));
    EXPECT_EQ(fields["prefab"], nlohmann::ordered_json::parse(R"({"asset": "Props/Crate"})"));
    EXPECT_EQ(fields["anyBehaviour"],
              nlohmann::ordered_json::parse(R"({"ref": 2, "component": "Marker"})"));
    LoadResult again = Load(first.dump());
    ASSERT_TRUE(again.ok()) << again.error;
    // Compared with the first dump and not with the input text, because writing fills in what the
    // input left out, such as the alpha of `tint`.
    EXPECT_EQ(SceneWriter::Dump(again.roots), first);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneTest, BadFieldValuesAreRefusedWithTheirPlace) {
    struct Case {
        const char* fields;
        const char* place;
        const char* reason;
    };
    // Each row gives bad fields, the place the message must name and part of its reason.
    // 3000000000 is over the 32-bit limit of 2147483647, and 1e308 fits a double but not a float,
    // which ends near 3.4e38. Places go down into lists and structs, as in `statsList[0].hp`. A
    // misspelt name belongs to no field, so there the place is the component.
    const Case cases[] = {
        {R"({"count": 1.5})", "field count", "whole number"},
        {R"({"count": 3000000000})", "field count", "out of range"},
        {R"({"small": 256})", "field small", "out of range"},
        {R"({"small": -1})", "field small", "out of range"},
        {R"({"huge": -1})", "field huge", "out of range"},
        {R"({"flag": 1})", "field flag", "true or false"},
        {R"({"speed": "fast"})", "field speed", "expected a number"},
        {R"({"speed": 1e308})", "field speed", "too large for a float"},
        {R"({"v3": [0, -1e39, 0]})", "field v3", "too large for a float"},
        {R"({"label": 5})", "field label", "expected a text"},
        {R"({"mood": "Sad"})", "field mood", "one of Calm, Angry"},
        {R"({"mood": 1})", "field mood", "one of Calm, Angry"},
        {R"({"v3": [1, 2]})", "field v3", "array of 3 numbers"},
        {R"({"tint": [1, 2, 3, 4, 5]})", "field tint", "3 or 4 numbers"},
        {R"({"cell": [1.5, 2]})", "field cell", "whole number"},
        {R"({"list": [1, "x"]})", "field list[1]", "whole number"},
        {R"({"pair": [[0, 0, 0]]})", "field pair", "array of 2"},
        {R"({"stats": {"hp": 1, "mana": 2}})", "field stats", "unknown field \"mana\""},
        {R"({"statsList": [{"hp": true}]})", "field statsList[0].hp", "whole number"},
        {R"({"speeed": 1})", "component AllKinds", "unknown field \"speeed\""},
        {R"({"target": 2})", "field target", "{\"ref\": id}"},
        {R"({"target": {"ref": 2, "asset": "x"}})", "field target", "{\"ref\": id}"},
        {R"({"target": {"ref": 99}})", "field target", "no object has the id 99"},
        {R"({"anchor": {"ref": 2, "path": "Nope"}})", "field anchor", "no descendant \"Nope\""},
        {R"({"marker": {"ref": 1}})", "field marker", "no component of the type"},
        {R"({"marker": {"ref": 2, "component": "Ghost"}})", "field marker",
         "unknown component type \"Ghost\""},
        {R"({"prefab": {"asset": "Props/Missing"}})", "field prefab", "Props/Missing"},
        {R"({"prefab": {"asset": "../secrets"}})", "field prefab", "inside the assets folder"},
        {R"({"notes": {"asset": "nothing"}})", "field notes", "no asset \"nothing\""},
        {R"({"notes": {"ref": 2}})", "field notes", "{\"asset\": path}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Emptied for each row, so the comparison below sees only the errors of this load.
        errors.clear();
        LoadResult r = Load(OneObject(c.fields));
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("test.scene.json: object 1 \"Thing\""), std::string::npos)
            << r.error;
        EXPECT_NE(r.error.find(c.place), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // The error is logged exactly once, with the same text that the result carries.
        EXPECT_EQ(errors, std::vector<std::string>{r.error});
        // A refused file leaves no objects behind, not even those that were valid, so one row
        // cannot affect the next.
        EXPECT_TRUE(Scenes::Active().objects().empty());
    }
    // Object 2 carries a valid Marker in each row, yet none may wake, so a load has to be known
    // good before its components start running.
    EXPECT_EQ(Marker::awakes, 0);
}

// 3.0 is accepted for an integer because nothing is lost, unlike the 1.5 refused above. JSON has
// no number for infinity, so it is read and written as text.
TEST_F(SceneTest, WholeFloatsCountAsIntegersAndInfinitiesRoundTrip) {
    LoadResult r =
        Load(OneObject(R"({"count": 3.0, "speed": "-Infinity", "precise": "Infinity"})"));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* k = r.roots[0]->GetComponent<AllKinds>();
    EXPECT_EQ(k->count, 3);
    EXPECT_EQ(k->speed, -std::numeric_limits<float>::infinity());
    auto fields = SceneWriter::Dump(r.roots)["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["speed"], "-Infinity");
    EXPECT_EQ(fields["precise"], "Infinity");
}
