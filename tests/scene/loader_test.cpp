/*
 * Loads scenes and templates from JSON text and from the test assets, then checks the objects,
 * references and error messages that result. Marker components are the main probe: their fields
 * show which values and references arrived, and a shared count of awakes shows when objects woke.
 * The tests cover copying a template, nesting it with overrides, refusing bad input without
 * leaving anything behind, and saving a tree and loading it back. Failures are checked both in the
 * returned result and in the logged errors.
 */
#include <filesystem>
#include <fstream>

#include "platform/scene/scene_writer.h"
#include "scene_fixture.h"
#include "tests/support/test_folder.h"

using namespace platform;

TEST_F(SceneTest, TemplatesStayAsleepAndCopiesWakeWithInsideRefsRemapped) {
    GameObject* crate = Resources::Load<GameObject>("Props/Crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(Resources::Load<GameObject>("Props/Crate"), crate);  // cached
    EXPECT_EQ(crate->tag, "Loot");
    EXPECT_EQ(crate->layer, 5);
    EXPECT_FALSE(crate->activeInHierarchy());
    EXPECT_EQ(Marker::awakes, 0);
    // A whole frame runs to show that the template is not woken later either.
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(Marker::awakes, 0);

    GameObject* copy = Instantiate(crate);
    auto* root = copy->GetComponent<Marker>();
    auto* lid = copy->transform()->Find("Lid")->gameObject()->GetComponent<Marker>();
    // One awake for the copy's root and one for its lid; the template they came from adds none.
    EXPECT_EQ(Marker::awakes, 2);
    EXPECT_TRUE(root->otherAtAwake);
    // A reference to something within the template must point at the copy's own lid, or changing
    // one copy would reach into the shared template. It has to be remapped before the copy wakes,
    // since the marker already sees it in Awake.
    EXPECT_EQ(root->other.get(), lid);                                          // inside: remapped
    // Loading the lamp again gives the cached object, so comparing pointers shows that the
    // reference was kept and the lamp not copied.
    EXPECT_EQ(root->outside.get(), Resources::Load<GameObject>("Props/Lamp"));  // outside: kept
    EXPECT_EQ(lid->transform()->localPosition(), (Vector3{0, 0, -1}));
}

TEST_F(SceneTest, NestedTemplatesTakeOverridesAndOuterRefsReachInside) {
    // Object 1 refers to object 2, which comes later in the list, so references can only be
    // settled once all objects exist. The path \"Lid\" then leads from the instance to a child
    // that has no id in this scene.
    LoadResult r = Load(R"({ "objects": [
      { "id": 1, "name": "Stage",
        "components": [ { "type": "Marker",
                          "fields": { "other": { "ref": 2, "path": "Lid", "component": "Marker" },
                                      "outside": { "ref": 2 } } } ] },
      { "id": 2, "parent": 1, "prefab": "Props/Crate", "name": "Crate A",
        "overrides": { "transform": { "position": [2, 3, 0] }, "tag": "Box",
                       "Marker": { "value": 40, "outside": { "ref": 1 } },
                       "children": { "Lid": { "active": false, "Marker": { "value": 70 } } } } },
      { "id": 3, "parent": 1, "prefab": "Props/Crate" } ] })");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.roots.size(), 1u);
    Transform* stage = r.roots[0]->transform();
    ASSERT_EQ(stage->childCount(), 2);
    GameObject* a = stage->GetChild(0)->gameObject();
    GameObject* b = stage->GetChild(1)->gameObject();
    auto* aLid = a->transform()->Find("Lid")->gameObject();
    EXPECT_EQ(a->name, "Crate A");
    EXPECT_EQ(a->tag, "Box");
    EXPECT_EQ(a->transform()->localPosition(), (Vector3{2, 3, 0}));
    EXPECT_EQ(a->GetComponent<Marker>()->value, 40);
    // The override is written in the scene, so its id 1 means the stage, even though it is applied
    // to an object built from the template's file.
    EXPECT_EQ(a->GetComponent<Marker>()->outside.get(), r.roots[0]);  // outer file's id
    // This field was not overridden: it comes from the template and must point at this instance's
    // lid, not at the template's or the other crate's.
    EXPECT_EQ(a->GetComponent<Marker>()->other.get(), aLid->GetComponent<Marker>());
    EXPECT_EQ(aLid->GetComponent<Marker>()->value, 70);
    EXPECT_FALSE(aLid->activeSelf());
    EXPECT_EQ(b->name, "Crate");  // the other instance keeps the template's values
    EXPECT_EQ(b->GetComponent<Marker>()->value, 2);
    EXPECT_TRUE(b->transform()->Find("Lid")->gameObject()->activeSelf());
    EXPECT_EQ(r.roots[0]->GetComponent<Marker>()->other.get(), aLid->GetComponent<Marker>());
    EXPECT_EQ(r.roots[0]->GetComponent<Marker>()->outside.get(), a);
    // Awake once per active marker, all after every field was read; the inactive lid sleeps.
    EXPECT_EQ(Marker::awakes, 4);
    EXPECT_TRUE(r.roots[0]->GetComponent<Marker>()->otherAtAwake);
}

TEST_F(SceneTest, BadFilesAreRefusedWholeWithFileAndPlace) {
    // Every string in `expected` must occur in the one error message, which lets a case check the
    // place and the reason apart from each other.
    struct Case {
        const char* name;
        const char* text;
        std::vector<const char*> expected;
    };
    // The 100000 brackets are never closed, yet the expected error is about nesting. The limit
    // therefore has to act during reading, before the end of the text and before deep recursion
    // can use up the stack.
    const std::string deep =
        R"({ "objects": [ { "id": 1, "x": )" + std::string(100000, '[') + "] } ] }";
    // Id 0 plus ids 1 to kMaxObjects make one object more than allowed. The ids all differ, so the
    // duplicate check cannot be what refuses the file, and the error names the last one, 20000.
    std::string crowd = R"({ "objects": [ { "id": 0 })";
    for (size_t id = 1; id <= SceneLoader::kMaxObjects; ++id)
        crowd += R"(, { "id": )" + std::to_string(id) + " }";
    crowd += " ] }";
    const Case cases[] = {
        {"nested too deep", deep.c_str(), {"test.scene.json: nests arrays and objects more than"}},
        {"too many objects", crowd.c_str(), {"object 20000", "makes more than 20000 objects"}},
        {"parse error",
         "{ \"objects\": [\n  { \"id\": 1,, }\n] }",
         {"test.scene.json:2:13: not valid JSON"}},
        {"not an objects list", R"({ "objects": 3 })", {"\"objects\" array"}},
        {"unknown top key", R"({ "objects": [], "extra": 1 })", {"unknown key \"extra\""}},
        {"missing id",
         R"({ "objects": [ { "name": "A" } ] })",
         {"object #0 \"A\"", "needs an \"id\""}},
        {"duplicate id",
         R"({ "objects": [ { "id": 1 }, { "id": 1, "name": "B" } ] })",
         {"object 1 \"B\"", "used twice"}},
        {"unknown object key",
         R"({ "objects": [ { "id": 1, "name": "A", "colour": 1 } ] })",
         {"object 1 \"A\"", "unknown key \"colour\""}},
        {"unknown type",
         R"({ "objects": [ { "id": 4, "name": "A", "components": [ { "type": "Ghost" } ] } ] })",
         {"object 4 \"A\"", "component Ghost", "unknown component type \"Ghost\""}},
        {"unknown field",
         R"({ "objects": [ { "id": 4, "name": "A",
              "components": [ { "type": "Marker", "fields": { "valu": 1 } } ] } ] })",
         {"object 4 \"A\", component Marker", "unknown field \"valu\""}},
        {"wrong value type",
         R"({ "objects": [ { "id": 4, "name": "A",
              "components": [ { "type": "Marker", "fields": { "value": "x" } } ] } ] })",
         {"object 4 \"A\", component Marker, field value", "whole number"}},
        {"missing ref id",
         R"({ "objects": [ { "id": 1, "name": "A" }, { "id": 2, "name": "B",
              "components": [ { "type": "Marker", "fields": { "outside": { "ref": 9 } } } ] } ] })",
         {"object 2 \"B\", component Marker, field outside", "no object has the id 9"}},
        {"missing parent",
         R"({ "objects": [ { "id": 1, "name": "A", "parent": 5 } ] })",
         {"object 1 \"A\", field parent", "no object has the id 5"}},
        {"parent loop",
         R"({ "objects": [ { "id": 1, "parent": 2 }, { "id": 2, "name": "B", "parent": 1 } ] })",
         {"object 2 \"B\", field parent", "loop"}},
        {"unknown layer",
         R"({ "objects": [ { "id": 1, "name": "A", "layer": "Lava" } ] })",
         {"object 1 \"A\", field layer", "unknown layer \"Lava\""}},
        {"bad transform",
         R"({ "objects": [ { "id": 1, "name": "A", "transform": { "position": [1, 2] } } ] })",
         {"field transform.position", "array of 3 numbers"}},
        {"missing template",
         R"({ "objects": [ { "id": 3, "name": "A", "prefab": "Props/None" } ] })",
         {"object 3 \"A\", template \"Props/None\"", "Props/None.prefab.json: cannot read"}},
        {"template path outside",
         R"({ "objects": [ { "id": 3, "prefab": "/etc/passwd" } ] })",
         {"object 3", "inside the assets folder"}},
        {"template cycle",
         R"({ "objects": [ { "id": 3, "prefab": "Cycle/A" } ] })",
         {"test.scene.json: object 3, template \"Cycle/A\"",
          "cycle: test.scene.json -> Cycle/A "
          "-> Cycle/B -> Cycle/A"}},
        {"override of a missing component",
         R"({ "objects": [ { "id": 3, "prefab": "Props/Lamp", "overrides": { "AllKinds": {} } } ] })",
         {"object 3, overrides", "has no AllKinds"}},
        {"override of a missing child",
         R"({ "objects": [ { "id": 3, "prefab": "Props/Crate",
              "overrides": { "children": { "Handle": {} } } } ] })",
         {"object 3, overrides, children", "no child \"Handle\""}},
        {"bad override field",
         R"({ "objects": [ { "id": 3, "prefab": "Props/Crate",
              "overrides": { "children": { "Lid": { "Marker": { "value": 0.5 } } } } } ] })",
         {"object 3, overrides, children, \"Lid\", override of Marker, field value",
          "whole number"}},
    };
    // An object that is there beforehand serves as the parent, so leftovers of a refused load
    // would show up in the scene's count or among its children.
    GameObject* keep = Scenes::Active().CreateObject("Keep");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        LoadResult r = Load(c.text, keep->transform());
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.roots.empty());
        // rfind with position 0 matches only at the start: the message opens with the scene's own
        // name even when the fault lies in a template it uses.
        EXPECT_EQ(r.error.rfind("test.scene.json", 0), 0u) << r.error;
        for (const char* part : c.expected)
            EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
        // Comparing the whole list shows that the error is logged exactly once, in the same words
        // as the result; this is why the list is cleared for each case.
        EXPECT_EQ(errors, std::vector<std::string>{r.error});
        EXPECT_EQ(Scenes::Active().objects().size(), 1u);
        EXPECT_EQ(keep->transform()->childCount(), 0);
    }
    // Several cases hold valid objects or templates beside the fault, and none of their markers
    // may have woken before the file was refused.
    EXPECT_EQ(Marker::awakes, 0);
}

TEST_F(SceneTest, ResourcesReportMissingAndBadAssetsByPath) {
    struct Blob : Object {};
    // A loader reports failure by returning null and filling `error`. It serves two extensions,
    // tried in the order given, as the message for the missing asset shows.
    Resources::RegisterLoader<Blob>({".blob", ".txt"},
                                    [](const std::string& file, std::string& error) {
                                        if (file.ends_with("notes.txt")) {
                                            error = "not a blob";
                                            return std::unique_ptr<Blob>();
                                        }
                                        return std::make_unique<Blob>();
                                    });
    EXPECT_EQ(Resources::Load<Blob>("notes"), nullptr);
    EXPECT_EQ(Resources::Load<Blob>("missing"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("../tests/secret"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("Props/Nothing"), nullptr);
    // The four failed loads each log one line, in call order; the count is asserted first because
    // the lines are then read by index.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("cannot load \"notes\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not a blob"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no asset \"missing\" (looked for missing.blob, missing.txt"),
              std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("refused the path \"../tests/secret\""), std::string::npos);
    EXPECT_NE(errors[3].find("template \"Props/Nothing\""), std::string::npos) << errors[3];
    // A template whose file has two roots is refused; a cached asset comes back as it was.
    TextAsset* notes = Resources::Load<TextAsset>("notes");
    EXPECT_EQ(Resources::Load<TextAsset>("notes"), notes);
    EXPECT_EQ(Resources::PathOf(notes), "notes");
}

TEST_F(SceneTest, SavedTreeLoadsBackTheSame) {
    // The tree mixes a plain object, with a layer, a turned and scaled transform and the inactive
    // state, and a template instance, so the save has to carry both kinds.
    LoadResult r = Load(R"({ "objects": [
      { "id": 5, "name": "Root", "layer": 7, "active": false,
        "transform": { "position": [1, 2, 3], "euler": [0, 0, 45], "scale": [2, 2, 2] } },
      { "id": 6, "name": "Child", "parent": 5, "prefab": "Props/Crate" } ] })");
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string file = (FreshTestFolder("ss_scene_") / "saved.scene.json").string();
    ASSERT_TRUE(SceneWriter::Save(file, r.roots));
    nlohmann::ordered_json first = SceneWriter::Dump(r.roots);
    EXPECT_EQ(first["objects"][0]["layer"], 7);
    // The dump numbers objects anew: the crate was 6 in the input and is 2 here. Its lid has an
    // entry of its own, although the input never listed it.
    EXPECT_EQ(first["objects"][2]["parent"], 2);  // the crate's lid, under the crate
    Scene other("Other");
    LoadResult again = SceneLoader::LoadFile(file, other);
    ASSERT_TRUE(again.ok()) << again.error;
    // The two trees are different objects, so their dumps are compared instead. An ordered_json
    // object keeps its keys in order, so equality also needs the same order of keys.
    EXPECT_EQ(SceneWriter::Dump(again.roots), first);
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
