/*
 * Supplies the components, enums and small struct that the scene tests load and save, and the
 * fixture they run in. Each component lists its members in Fields by calling a visitor with a name
 * and a reference, so one listing can serve both reading and writing. The fixture registers the
 * components by name, sets the asset path and collects error lines; its teardown clears the world,
 * the listener and the path, which would otherwise carry over into the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/text_asset.h"

enum class Mood { Calm = 0, Angry = 2 };
// The values have a gap, so Angry's 2 has to be matched against the table; used as an index it
// would run past the two entries.
template <>
struct platform::EnumNames<Mood> {
    static constexpr EnumEntry items[] = {{"Calm", 0}, {"Angry", 2}};
};
// Has a short underneath and, unlike Mood, no name table here.
enum class Plain : short { A, B };

struct Stats {
    int hp = 0;
    std::vector<float> weights;
    // Stats has no base class, so unlike the components it has no inherited Fields to call first.
    template <class V>
    void Fields(V& v) {
        v("hp", hp);
        v("weights", weights);
    }
};

// Notes how it was woken, so tests see that fields were in place by then.
class Marker : public platform::Behaviour {
public:
    int value = 0;
    platform::Ref<Marker> other;
    platform::Ref<platform::GameObject> outside;
    // Shared by all Markers and kept from one test to the next within a process, so SetUp has to
    // zero it.
    static inline int awakes = 0;
    bool otherAtAwake = false;
    template <class V>
    void Fields(V& v) {
        // Without this call the base's own fields would not be visited for a Marker.
        Behaviour::Fields(v);
        v("value", value);
        v("other", other);
        v("outside", outside);
    }
    void Awake() override {
        ++awakes;
        // Recorded at this moment because reading the reference later could not tell whether it
        // was set before or after waking.
        otherAtAwake = other.get() != nullptr;
    }
};

// A member takes part only if Fields names it, so a new kind needs both a member and a line there.
class AllKinds : public platform::Behaviour {
public:
    bool flag = false;
    int count = 0;
    unsigned char small = 0;
    long long big = 0;
    unsigned long long huge = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Mood mood = Mood::Calm;
    Plain plain = Plain::A;
    platform::Vector2 v2;
    platform::Vector3 v3;
    platform::Vector4 v4;
    platform::Vector2Int cell;
    platform::Color tint;
    platform::Quaternion turn;
    std::vector<int> list;
    std::array<platform::Vector3, 2> pair{};
    Stats stats;
    std::vector<Stats> statsList;
    platform::Ref<platform::GameObject> target;
    platform::Ref<platform::Transform> anchor;
    platform::Ref<Marker> marker;
    platform::Ref<platform::Behaviour> anyBehaviour;
    platform::Ref<platform::GameObject> prefab;
    platform::Ref<Marker> prefabMarker;
    platform::Ref<platform::TextAsset> notes;
    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("flag", flag);
        v("count", count);
        v("small", small);
        v("big", big);
        v("huge", huge);
        v("speed", speed);
        v("precise", precise);
        v("label", label);
        v("mood", mood);
        v("plain", plain);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("cell", cell);
        v("tint", tint);
        v("turn", turn);
        v("list", list);
        v("pair", pair);
        v("stats", stats);
        v("statsList", statsList);
        v("target", target);
        v("anchor", anchor);
        v("marker", marker);
        v("anyBehaviour", anyBehaviour);
        v("prefab", prefab);
        v("prefabMarker", prefabMarker);
        v("notes", notes);
    }
};

// Starts from an empty world with the test data as the assets folder; gathers logged errors.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Application::assetPath = SS_TEST_DATA_DIR;
        platform::RegisterComponent<Marker>("Marker");
        platform::RegisterComponent<AllKinds>("AllKinds");
        // The lambda keeps a pointer to this fixture, so TearDown must remove the listener before
        // the fixture is destroyed.
        platform::Debug::SetListener([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
        platform::Debug::SetQuiet(true);
        Marker::awakes = 0;
    }
    void TearDown() override {
        // The listener is still attached during these three calls, so an error they log is still
        // gathered.
        platform::Resources::UnloadAll();
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
        platform::Debug::SetListener(nullptr);
        platform::Debug::SetQuiet(false);
        platform::Application::assetPath.clear();
    }
    platform::LoadResult Load(const std::string& text, platform::Transform* parent = nullptr) {
        // The text comes from memory; this name labels it, and error messages begin with it.
        return platform::SceneLoader::LoadText(text, "test.scene.json", platform::Scenes::Active(),
                                               parent);
    }
    std::vector<std::string> errors;
};
