/*
 * Defines the game's enums with fixed numbers, then gives each one a table of name and number
 * pairs in the platform namespace. Code that knows only the enum type, such as
 * platform::EnumToString in AnimationStateName, can get a member's text that way. The two halves
 * are kept in step by hand: a new member needs an unused number in its enum and the same pair in
 * its table.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/enum_names.h"

namespace game {

// The numbers are what saved data, settings and level templates hold: never renumber.
enum class State : int32_t {
    // The underlying type is fixed, so a cast from a saved integer can yield a value that matches
    // no member; code that switches on one has to cope with that.
    Idle = 0,
    Run = 1,
    Attack = 2,
    Die = 3,
    MoveByPath = 4,
    Scare = 5,
    Over = 6
};
enum class StageScreen : int32_t { Home = 0, InGame = 1, Complete = 2 };
// Shares words with State but not numbers: State::Attack is 2, which here is Dance, while Attack
// here is 9. Convert between the two by member, never by casting the number.
enum class CharacterAnimationState : int32_t {
    Idle = 0,
    Run = 1,
    Dance = 2,
    Fall = 3,
    IdleKnife = 4,
    IdleSad = 5,
    Walk = 6,
    Surprise = 7,
    Scare = 8,
    Attack = 9
};
enum class CharacterType : int32_t { Imposter = 0, CrewMate = 1 };
enum class ItemType : int32_t { Skin = 0, Weapon = 1 };
// Coin and Key also appear in LootType, where Key is 1 and not 4, so the numbers of the two enums
// can't be exchanged.
enum class UnlockConditions : int32_t {
    Coin = 0,
    VideoReward = 1,
    Level = 2,
    DailyLogin = 3,
    Key = 4,
    ComingSoon = 5
};
// LevelController::LootPrefabs is meant to hold one prefab for each of these, so a new loot type
// needs an entry there too.
enum class LootType : int32_t { Coin = 0, Key = 1, LootBox = 2 };
enum class TrapType : int32_t { Saw = 0, Laser = 1, Camera = 2 };
// None is -1, so a value of this type must be checked before it serves as an array index. The real
// weapons run from 0 to 9 without a gap.
enum class WeaponType : int32_t {
    None = -1,
    Default = 0,
    Axe = 1,
    Sword = 2,
    Screwdriver = 3,
    Blade = 4,
    Saw = 5,
    Hammer = 6,
    Bazooka = 7,
    Revolver = 8,
    Pistol = 9
};
enum class WeaponAttackType : int32_t { Slash = 0, Chop = 1, ShootLight = 2, ShootHeavy = 3 };
// Append new obstacles after Wall1 with 15 and up; putting one in alphabetical place would shift
// the numbers that templates already hold.
enum class ObstacleType : int32_t {
    Bed = 0,
    Bin = 1,
    Box = 2,
    Cassette = 3,
    Computer = 4,
    ControlBoard = 5,
    ElectricBox = 6,
    Locker = 7,
    Manhole = 8,
    Reactor = 9,
    Resources = 10,
    RoundTable = 11,
    SteeringChair = 12,
    SyncScreens = 13,
    Wall1 = 14
};
enum class Skin : int32_t {
    Red = 0,
    Green = 1,
    Yellow = 2,
    Blue = 3,
    Cyan = 4,
    Orange = 5,
    Black = 6,
    Pink = 7
};
enum class MoveType : int32_t { Walk = 0, Run = 1 };
// The members are in lower case, and the name table spells them the same way. CoinPackAmount has a
// case for each, so a new pack needs one there or it adds 0 coins.
enum class CoinPackID : int32_t { smallpouch = 0, mediumpouch = 1, bigpouch = 2, hugepouch = 3 };
enum class ScrollAxis : int32_t { Horizontal = 0, Vertical = 1 };
// These are plain choices and not bit flags: X | Y would be 1 | 2 = 3, which is Z, while XY is 4.
// Test for the combined members by name.
enum class FollowAxis : int32_t { All = 0, X = 1, Y = 2, Z = 3, XY = 4, XZ = 5, YZ = 6 };

// The animation state a character plays: the member name in lower case and a two-digit
// variant, e.g. IdleKnife, 1 → "idleknife01".
std::string AnimationStateName(CharacterAnimationState state, int variant);

// Coins a shop pack adds; an identifier outside the packs adds nothing.
int CoinPackAmount(CoinPackID id);

}  // namespace game

namespace platform {

using platform::EnumEntry;

// An explicit specialisation has to be declared before anything uses it for this enum, which is
// why the tables sit in the same header as the enums.
template <>
struct EnumNames<game::State> {
    static constexpr EnumEntry items[] = {{"Idle", 0}, {"Run", 1},        {"Attack", 2},
                                          {"Die", 3},  {"MoveByPath", 4}, {"Scare", 5},
                                          {"Over", 6}};
};
template <>
struct EnumNames<game::StageScreen> {
    static constexpr EnumEntry items[] = {{"Home", 0}, {"InGame", 1}, {"Complete", 2}};
};
template <>
struct EnumNames<game::CharacterAnimationState> {
    // These texts also feed AnimationStateName, so changing one changes the animation that is
    // asked for: "IdleSad" with variant 2 becomes "idlesad02".
    static constexpr EnumEntry items[] = {
        {"Idle", 0},    {"Run", 1},  {"Dance", 2},    {"Fall", 3},  {"IdleKnife", 4},
        {"IdleSad", 5}, {"Walk", 6}, {"Surprise", 7}, {"Scare", 8}, {"Attack", 9}};
};
template <>
struct EnumNames<game::CharacterType> {
    static constexpr EnumEntry items[] = {{"Imposter", 0}, {"CrewMate", 1}};
};
template <>
struct EnumNames<game::ItemType> {
    static constexpr EnumEntry items[] = {{"Skin", 0}, {"Weapon", 1}};
};
template <>
struct EnumNames<game::UnlockConditions> {
    static constexpr EnumEntry items[] = {{"Coin", 0},       {"VideoReward", 1}, {"Level", 2},
                                          {"DailyLogin", 3}, {"Key", 4},         {"ComingSoon", 5}};
};
template <>
struct EnumNames<game::LootType> {
    static constexpr EnumEntry items[] = {{"Coin", 0}, {"Key", 1}, {"LootBox", 2}};
};
template <>
struct EnumNames<game::TrapType> {
    static constexpr EnumEntry items[] = {{"Saw", 0}, {"Laser", 1}, {"Camera", 2}};
};
template <>
struct EnumNames<game::WeaponType> {
    // The pairs carry their numbers explicitly, which lets the table start at -1; an entry's
    // position is therefore not its value. Saw sits at position 6 but stands for 5.
    static constexpr EnumEntry items[] = {{"None", -1},    {"Default", 0},     {"Axe", 1},
                                          {"Sword", 2},    {"Screwdriver", 3}, {"Blade", 4},
                                          {"Saw", 5},      {"Hammer", 6},      {"Bazooka", 7},
                                          {"Revolver", 8}, {"Pistol", 9}};
};
template <>
struct EnumNames<game::WeaponAttackType> {
    static constexpr EnumEntry items[] = {
        {"Slash", 0}, {"Chop", 1}, {"ShootLight", 2}, {"ShootHeavy", 3}};
};
template <>
struct EnumNames<game::ObstacleType> {
    // The compiler does not compare this list with the enum, so a missing or misnumbered pair
    // would still build.
    static constexpr EnumEntry items[] = {{"Bed", 0},
                                          {"Bin", 1},
                                          {"Box", 2},
                                          {"Cassette", 3},
                                          {"Computer", 4},
                                          {"ControlBoard", 5},
                                          {"ElectricBox", 6},
                                          {"Locker", 7},
                                          {"Manhole", 8},
                                          {"Reactor", 9},
                                          {"Resources", 10},
                                          {"RoundTable", 11},
                                          {"SteeringChair", 12},
                                          {"SyncScreens", 13},
                                          {"Wall1", 14}};
};
template <>
struct EnumNames<game::Skin> {
    static constexpr EnumEntry items[] = {{"Red", 0},  {"Green", 1},  {"Yellow", 2}, {"Blue", 3},
                                          {"Cyan", 4}, {"Orange", 5}, {"Black", 6},  {"Pink", 7}};
};
template <>
struct EnumNames<game::MoveType> {
    static constexpr EnumEntry items[] = {{"Walk", 0}, {"Run", 1}};
};
template <>
struct EnumNames<game::CoinPackID> {
    static constexpr EnumEntry items[] = {
        {"smallpouch", 0}, {"mediumpouch", 1}, {"bigpouch", 2}, {"hugepouch", 3}};
};
template <>
struct EnumNames<game::ScrollAxis> {
    static constexpr EnumEntry items[] = {{"Horizontal", 0}, {"Vertical", 1}};
};
template <>
struct EnumNames<game::FollowAxis> {
    static constexpr EnumEntry items[] = {{"All", 0}, {"X", 1},  {"Y", 2}, {"Z", 3},
                                          {"XY", 4},  {"XZ", 5}, {"YZ", 6}};
};

}  // namespace platform
