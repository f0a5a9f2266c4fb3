/*
 * Holds the shipped models, rigs and animator controllers to what game code expects of them: node
 * names, sub-meshes and colours, orientation, animation states, triggers and events, and the
 * layout of the weapon slots. Assets are loaded by path through Resources, copied into the scene
 * and then inspected or played for some frames. Much of the game finds parts by name, so renaming
 * a node or state in an asset shows up here. Several tests end by checking the errors list of the
 * fixture, which catches problems that no return value reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/characters/animation_event_controller.h"
#include "game/characters/bullet.h"
#include "game/characters/char_anim_controller.h"
#include "game/characters/skin_controller.h"
#include "game/characters/weapon_controller.h"
#include "game/economy/shop_item_data.h"
#include "game/flow/enums.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/resources.h"
#include "tests/support/game_world_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class ModelsTest : public GameWorldTest {
protected:
    // Two asset roots: the test data and the shipped assets, so both can be loaded by path.
    ModelsTest() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}

    // Gives a test its own active instance, so that changes to it leave the loaded original alone.
    // A failed load is recorded as a test failure and returns null, and callers assert on the
    // result before using it.
    GameObject* Copy(const std::string& path) {
        std::string error;
        GameObject* original = Resources::Load<GameObject>(path, &error);
        EXPECT_TRUE(original) << error;
        if (!original) return nullptr;
        GameObject* copy = Instantiate(original);
        copy->SetActive(true);
        return copy;
    }

    // Returns the loaded controller itself, not a copy, hence the const. It is null after a failed
    // load, which is already recorded as a failure.
    static const AnimatorController* Controller(const std::string& path) {
        std::string error;
        auto* c = Resources::Load<AnimatorController>(path, &error);
        EXPECT_TRUE(c) << path << ": " << error;
        return c;
    }

    // Lists files below models in the form Resources::Load takes: relative to the asset root and
    // without the suffix. For .glb, models/props/Coin.glb becomes models/props/Coin.
    static std::vector<std::string> ShippedFiles(const std::string& suffix) {
        std::vector<std::string> paths;
        fs::path root = fs::path(ShippedAssets());
        for (const auto& e : fs::recursive_directory_iterator(root / "models")) {
            std::string file = e.path().string();
            // The strict size check skips a name that is nothing but the suffix, and the suffix is
            // matched in full so that .controller.json does not take in other JSON files.
            if (file.size() > suffix.size() && file.ends_with(suffix))
                paths.push_back(
                    fs::relative(e.path(), root)
                        .string()
                        .substr(0, fs::relative(e.path(), root).string().size() - suffix.size()));
        }
        // Directory order is unspecified, so sorting keeps the order of checks and failures the
        // same from run to run.
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

// The parts game code and templates find by name, model by model.
struct Expected {
    // The path without extension, spelled as ShippedFiles returns it, because the test searches
    // for it in that list.
    const char* model;
    std::vector<const char*> nodes;
};

// Node paths are relative to the model's root, with a slash between levels. A node renamed in a
// model has to be renamed here and wherever the game looks it up.
const Expected kModels[] = {
    {"models/Character",
     {"body", "body/visor", "body/backpack", "body/hand_r/grip", "body/hand_l", "body/head",
      "legs/leg_l", "legs/leg_r"}},
    {"models/weapons/Default", {"grip/knife"}},
    {"models/weapons/Axe", {"grip/axe"}},
    {"models/weapons/Saw", {"grip/blade"}},
    {"models/weapons/Bazooka", {"grip/muzzle", "grip/bazooka"}},
    {"models/weapons/Revolver", {"grip/muzzle", "grip/revolver"}},
    {"models/weapons/Pistol", {"grip/muzzle", "grip/pistol"}},
    {"models/BulletHeavy", {"rocket"}},
    {"models/BulletLight", {"slug"}},
    {"models/props/SawTrack", {"track"}},
    {"models/props/SawBlade", {"blade"}},
    {"models/props/LaserPost", {"post", "on", "off"}},
    {"models/props/CameraPost", {"post"}},
    {"models/props/CameraHead", {"head", "on", "off"}},
    {"models/props/SwitchPlate", {"plate"}},
    {"models/props/SwitchButton", {"button"}},
    {"models/props/ManholeRim", {"rim", "pit"}},
    {"models/props/ManholeLid", {"lid"}},
    {"models/props/Console", {"on", "off"}},
    {"models/props/Reactor", {"on", "off"}},
    {"models/props/Door", {"open/leaf_l", "open/leaf_r", "closed/leaf_l", "closed/leaf_r"}},
    {"models/props/LootBox", {"open", "open/lid", "closed"}},
    {"models/props/Coin", {"coin"}},
    {"models/props/Key", {"key"}},
};

TEST_F(ModelsTest, EveryShippedModelIsATreeThatDrawsAndTheNamedPartsAreThere) {
    std::vector<std::string> models = ShippedFiles(".glb");
    // Guards against an empty or misplaced asset folder, with which the loop below would pass
    // without checking anything.
    ASSERT_GT(models.size(), 30u);
    for (const std::string& path : models) {
        GameObject* copy = Copy(path);
        ASSERT_TRUE(copy) << path;
        EXPECT_FALSE(copy->GetComponentsInChildren<MeshRenderer>().empty()) << path;
    }
    for (const Expected& e : kModels) {
        // Looks the model up in the file list as well as loading it, so an asset of the same path
        // in the test data cannot stand in for a shipped one.
        EXPECT_NE(std::find(models.begin(), models.end(), e.model), models.end()) << e.model;
        GameObject* copy = Copy(e.model);
        ASSERT_TRUE(copy) << e.model;
        for (const char* node : e.nodes)
            EXPECT_TRUE(copy->transform()->Find(node)) << e.model << " has no " << node;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A prop's part is one draw however many colours it shows: its vertices carry them.
TEST_F(ModelsTest, EveryPropPartIsOnePaintedSubMesh) {
    for (const std::string& path : ShippedFiles(".glb")) {
        if (!path.starts_with("models/props/")) continue;
        GameObject* copy = Copy(path);
        ASSERT_TRUE(copy) << path;
        for (MeshFilter* filter : copy->GetComponentsInChildren<MeshFilter>(true)) {
            const Mesh* mesh = filter->sharedMesh();
            ASSERT_TRUE(mesh) << path;
            EXPECT_EQ(mesh->subMeshCount(), 1) << path << " " << filter->gameObject()->name;
            // One colour per vertex. A mesh without painted colours has an empty list and fails
            // here.
            EXPECT_EQ(mesh->colors().size(), static_cast<size_t>(mesh->vertexCount())) << path;
        }
    }
}

// Checks the axes: x to the figure's right, y up from the ground and z forward. A model exported
// mirrored or turned round would still load and draw, and only these positions give it away.
TEST_F(ModelsTest, TheFigureStandsOnTheGroundFacingForwardWithItsRightHandOnTheRight) {
    GameObject* figure = Copy("models/Character");
    ASSERT_TRUE(figure);
    Transform* root = figure->transform();
    EXPECT_GT(root->Find("body/hand_r")->position().x, 0.3f);
    EXPECT_LT(root->Find("body/hand_l")->position().x, -0.3f);
    // The visor lies ahead of the centre and the backpack behind it; together they show which way
    // the figure faces.
    EXPECT_GT(root->Find("body/visor")->GetComponent<MeshRenderer>()->bounds().center.z, 0.2f);
    EXPECT_LT(root->Find("body/backpack")->GetComponent<MeshRenderer>()->bounds().center.z, -0.2f);
    Bounds leg = root->Find("legs/leg_l")->GetComponent<MeshRenderer>()->bounds();
    // The lowest point of the leg is at ground level, give or take 0.03, so a figure placed at y 0
    // neither floats nor sinks.
    EXPECT_NEAR(leg.min().y, 0.0f, 0.03f);
    Bounds body = root->Find("body")->GetComponent<MeshRenderer>()->bounds();
    EXPECT_GT(body.max().y, 1.3f);
    EXPECT_LT(body.max().y, 1.6f);
}

TEST_F(ModelsTest, EveryShippedControllerLoadsWithItsClips) {
    std::vector<std::string> controllers = ShippedFiles(".controller.json");
    ASSERT_GT(controllers.size(), 3u);
    for (const std::string& path : controllers) {
        const AnimatorController* c = Controller(path);
        ASSERT_TRUE(c);
        for (const AnimatorState& s : c->states) {
            // Stops the test on a missing clip, since the next line reads through the pointer.
            ASSERT_TRUE(s.clip) << path << " " << s.name;
            EXPECT_GT(s.clip->length, 0.0f) << path << " " << s.name;
        }
    }
}

// A set, so that the comparison below ignores the order in which a controller declares its states.
std::set<std::string> StateNames(const AnimatorController& c) {
    std::set<std::string> names;
    for (const AnimatorState& s : c.states) names.insert(s.name);
    return names;
}

TEST_F(ModelsTest, TheAnimatorsHoldTheNamesTheGameAndTheCurrentTemplatesUse) {
    // The states and triggers of the controllers the templates play now are all here, so a
    // template can swap to these without other changes.
    const std::pair<const char*, const char*> pairs[] = {
        {"models/Character", "Characters/Character"},
        {"models/Hand", "Characters/Hand"},
        {"models/Bubble", "Characters/Bubble"}};
    // The check runs one way only: the first controller must have everything the second has, and
    // may have more.
    for (auto [mine, theirs] : pairs) {
        const AnimatorController* a = Controller(mine);
        const AnimatorController* b = Controller(theirs);
        ASSERT_TRUE(a && b);
        std::set<std::string> states = StateNames(*a);
        for (const std::string& name : StateNames(*b))
            EXPECT_TRUE(states.count(name)) << mine << " lacks the state " << name;
        // FindTrigger gives an index, with a negative value for a name it does not know, so 0 is a
        // valid find.
        for (const std::string& trigger : b->triggers)
            EXPECT_GE(a->FindTrigger(trigger), 0) << mine << " lacks the trigger " << trigger;
    }
    // Every state name the character code builds, with every variant the rig declares.
    GameObject* rig = Copy("models/rigs/Imposter");
    ASSERT_TRUE(rig);
    auto* anims = rig->GetComponent<game::CharAnimController>();
    // The loop below uses 0 to 9 both as index into this list and as enum value, so the list has
    // to hold one entry per state in enum order.
    ASSERT_EQ(anims->characterAnims.size(), 10u);
    const AnimatorController* character = Controller("models/Character");
    for (int s = 0; s < 10; ++s) {
        int variants = anims->characterAnims[static_cast<size_t>(s)].NumAnims;
        EXPECT_GE(variants, 1);
        // Variants are numbered from 1, so a state with two variants asks for the names built with
        // 1 and 2. A NumAnims raised in the rig without a matching state in the controller fails
        // here.
        for (int k = 1; k <= variants; ++k) {
            std::string name =
                game::AnimationStateName(static_cast<game::CharacterAnimationState>(s), k);
            EXPECT_GE(character->FindState(name), 0) << name;
        }
    }
    EXPECT_GE(character->FindTrigger("Jump Down"), 0);
    EXPECT_GE(character->FindTrigger("Jump Up"), 0);
    EXPECT_GE(Controller("models/Bubble")->FindTrigger("Tremble"), 0);
}

// Curves address nodes by path below the animator, so a clip that loads may still miss its node on
// this rig. Playing each state brings that out, and the errors list is read once at the end for
// both animators.
TEST_F(ModelsTest, EveryStatePlaysOnTheRigWithEveryCurveFindingItsNode) {
    GameObject* rig = Copy("models/rigs/Imposter");
    ASSERT_TRUE(rig);
    auto* animator = rig->GetComponent<Animator>();
    for (const AnimatorState& s : animator->controller->states) {
        animator->Play(s.name);
        Frames(2);
        // After two frames the animator is still in the state asked for, so the name was found and
        // nothing led out of it at once.
        EXPECT_EQ(animator->currentStateName(), s.name);
    }
    // The hand has an animator of its own on the grip node, with its own controller and states, so
    // it is played separately from the body.
    auto* hand = rig->transform()->Find("body/hand_r/grip")->GetComponent<Animator>();
    ASSERT_TRUE(hand);
    for (const AnimatorState& s : hand->controller->states) {
        hand->Play(s.name);
        Frames(2);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ModelsTest, EachAttackSendsItsEventsInOrderAndReturnsToTheKnifeIdle) {
    struct Case {
        const char* trigger;
        std::vector<int> events;
    };
    const Case cases[] = {
        {"Slash", {0, 1}}, {"Chop", {0, 1}}, {"ShootLight", {2, 1}}, {"ShootHeavy", {2, 1}}};
    GameObject* rig = Copy("models/rigs/Imposter");
    ASSERT_TRUE(rig);
    auto* animator = rig->GetComponent<Animator>();
    std::vector<int> heard;
    // The callback writes into the local list by reference. That holds because the rig is only
    // stepped while this test is running.
    rig->GetComponent<game::AnimationEventController>()->EventCallback = [&](int v) {
        heard.push_back(v);
    };
    for (const Case& c : cases) {
        heard.clear();
        // Each attack starts from the knife idle with an empty list, so events or a state left
        // from the attack before cannot count for this one.
        animator->Play("idleknife01");
        Frames(1);
        animator->SetTrigger(c.trigger);
        // Enough frames for the whole attack and the way back. A clip made longer than this would
        // fail the state check below.
        Frames(60);
        // Compares whole lists, so a missing, doubled or swapped event fails: Slash has to give 0
        // and then 1, ShootLight 2 and then 1.
        EXPECT_EQ(heard, c.events) << c.trigger;
        EXPECT_EQ(animator->currentStateName(), "idleknife01") << c.trigger;
    }
}

TEST_F(ModelsTest, WeaponSlotsHaveTheLayoutTheWeaponControllerReads) {
    // A shooting slot: the muzzle first, the bullet template and the flash below it. A blade's
    // slot: no children, one material per sub-mesh of its model.
    GameObject* rig = Copy("models/rigs/Imposter");
    ASSERT_TRUE(rig);
    Transform* grip = rig->transform()->Find("body/hand_r/grip");
    ASSERT_TRUE(grip);
    for (const auto& [name, value] : platform::EnumNames<game::WeaponType>::items) {
        // Negative values stand for no weapon, as with None at -1, and have no slot on the rig.
        if (value < 0) continue;
        // Slots carry the enum's own names, so a new weapon type needs a node of exactly that name
        // below the grip.
        Transform* slot = grip->Find(std::string(name));
        ASSERT_TRUE(slot) << name;
        // Rests on the order of the enum: blades come before Bazooka, shooting weapons from it on.
        // A blade added after Bazooka would be checked as a shooting slot.
        bool shoots = value >= static_cast<int>(game::WeaponType::Bazooka);
        if (shoots) {
            ASSERT_GE(slot->childCount(), 2) << name;
            // Children are taken by index, not by name, so their order in the rig matters: the
            // muzzle at 0, and below it the bullet at 0 and the flash at 1.
            Transform* muzzle = slot->GetChild(0);
            EXPECT_EQ(muzzle->gameObject()->name, "muzzle") << name;
            ASSERT_EQ(muzzle->childCount(), 2) << name;
            EXPECT_TRUE(muzzle->GetChild(0)->GetComponent<game::Bullet>()) << name;
            EXPECT_TRUE(muzzle->GetChild(1)->GetComponent<ParticleSystem>()) << name;
        } else {
            EXPECT_EQ(slot->childCount(), 0) << name;
            auto* renderer = slot->GetComponent<MeshRenderer>();
            auto* filter = slot->GetComponent<MeshFilter>();
            ASSERT_TRUE(renderer && filter && filter->sharedMesh()) << name;
            // Each sub-mesh is drawn with the material at its own index, so the two counts have to
            // agree.
            EXPECT_EQ(renderer->sharedMaterials().size(),
                      static_cast<size_t>(filter->sharedMesh()->subMeshCount()))
                << name;
        }
    }
}

TEST_F(ModelsTest, SkinAndWeaponControllersReachThePartsOfANestedRig) {
    // A template dressing the rig as the character templates would: references by path.
    GameObject* dressed = Copy("Dressed");
    ASSERT_TRUE(dressed);
    auto* weapons = dressed->GetComponent<game::WeaponController>();
    // Only the fields needed to pick and set up a weapon are filled: the ID as the weapon type's
    // value, the attack type and the range.
    game::ShopItemData pistol;
    pistol.ID = static_cast<int>(game::WeaponType::Pistol);
    pistol.AttackType = game::WeaponAttackType::ShootLight;
    pistol.AttackRange = 4.5f;
    weapons->SetData(pistol);
    ASSERT_TRUE(weapons->ActiveWeapon);
    // The ID alone leads to the slot: Pistol's value selects the node named Pistol. Its muzzle and
    // bullet are picked up in the same call.
    EXPECT_EQ(weapons->ActiveWeapon->gameObject()->name, "Pistol");
    ASSERT_TRUE(weapons->Muzzle);
    EXPECT_EQ(weapons->Muzzle->gameObject()->name, "muzzle");
    EXPECT_TRUE(weapons->Bullet);
    // Choosing a weapon also switches the Default slot off, or two weapons would be seen in the
    // hand.
    EXPECT_FALSE(
        dressed->transform()->Find("living/body/hand_r/grip/Default")->gameObject()->activeSelf());

    auto* skins = dressed->GetComponent<game::SkinController>();
    game::ShopItemData green;
    green.ID = static_cast<int>(game::Skin::Green);
    green.MainMaterial = Resources::Load<Material>("catalogue/materials/Green");
    ASSERT_TRUE(green.MainMaterial);
    skins->SetData(green);
    // Parts at different depths of the nested rig. All have to share the very same material
    // object, which is why pointers are compared.
    for (const char* part : {"living/body", "living/body/backpack", "living/legs/leg_r"})
        EXPECT_EQ(dressed->transform()->Find(part)->GetComponent<MeshRenderer>()->sharedMaterial(),
                  green.MainMaterial.get())
            << part;
    auto corpse = dressed->transform()->Find("corpse")->GetComponent<MeshRenderer>();
    // The corpse is one renderer with three materials. The skin's material goes into slot 0, and
    // the list must keep its length for the other two sub-meshes.
    ASSERT_EQ(corpse->sharedMaterials().size(), 3u);
    EXPECT_EQ(corpse->sharedMaterials()[0], green.MainMaterial.get());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
