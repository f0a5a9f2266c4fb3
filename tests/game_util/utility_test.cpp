/*
 * Pins down the small numeric helpers the game builds on: clamped ranges, headings and angles
 * between vectors, launch velocities and random enum picks. Most cases sit at the edges, such as
 * equal points, an empty range, an unreachable target or a list that excludes everything. The
 * helpers are called directly, with no engine or scene behind them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/flow/enums.h"
#include "game/util/ranged.h"
#include "game/util/utility.h"

using namespace game;
using platform::Vector2;

TEST(RangedTest, ClampsOnValueOnly) {
    game::rint r(0, 10);
    r.set_Value(12);
    EXPECT_EQ(r.Value(), 10);
    EXPECT_EQ(r.value, 10);  // the write clamps too
    EXPECT_TRUE(r.IsMax());
    r.value = -5;  // the raw field is not guarded
    EXPECT_EQ(r.Value(), 0);
    EXPECT_TRUE(r.IsMin());
    // Percent is value over max, 4 / 8, and leaves the minimum of 2 out of it. A max of 0 gives 0
    // instead of a division by zero.
    EXPECT_FLOAT_EQ(game::rint(4, 2, 8).Percent(), 0.5f);
    EXPECT_FLOAT_EQ(game::rint(0, 0).Percent(), 0.0f);
    EXPECT_EQ(game::rint(5, 3, 3).RandomValue(), 3);
    for (int i = 0; i < 100; ++i) {
        // The bounds are given high to low, and the draw still stays between them.
        float f = rfloat(-20, -30).RandomValue();
        EXPECT_LE(f, -20);
        EXPECT_GE(f, -30);
    }
}

TEST(UtilityTest, Headings) {
    struct Case {
        Vector2 to;
        float heading;
    } cases[] = {{{0, 1}, 0},   {{-1, 0}, 90},   {{1, 0}, -90}, {{0, -1}, 180},
                 {{1, 1}, -45}, {{-1, -1}, 135}, {{1, -1}, 225}};
    // Zero points up and angles grow counter-clockwise. Right is -90, but just below it the result
    // jumps by 360, so {1, -1} reads 225 and not -135.
    for (const Case& c : cases)
        EXPECT_NEAR(Utility::GetAngleBetweenPos({0, 0}, c.to), c.heading, 1e-4f)
            << c.to.x << "," << c.to.y;
    // Equal points have no direction and give NaN, which a caller has to test for; GetForceVector
    // returns a zero vector in that case.
    EXPECT_TRUE(std::isnan(Utility::GetAngleBetweenPos({1, 1}, {1, 1})));
    EXPECT_NEAR(Utility::GetAngleBetweenVectors({0, 1}, {0, -1}), 180, 1e-4f);
    EXPECT_NEAR(Utility::GetAngleBetweenVectors({1, 1}, {1, -1}), 90, 1e-4f);
    EXPECT_NEAR(Utility::GetAngleOfVelocity({1, 0}), 0, 1e-4f);
    EXPECT_NEAR(Utility::GetAngleOfVelocity({-1, 0}), 180, 1e-4f);
    EXPECT_EQ(Utility::GetForceVector(Vector2{2, 2}, Vector2{2, 2}), (Vector2{0, 0}));
    Vector2 f = Utility::GetForceVector(Vector2{0, 0}, Vector2{3, 4});
    EXPECT_NEAR(f.x, 0.6f, 1e-6f);
    EXPECT_EQ(Utility::GetForceVector(nullptr, nullptr), (Vector2{0, 0}));
}

TEST(UtilityTest, LaunchReachesItsTarget) {
    // Flight time of the launch vector over flat ground lands at the target distance.
    platform::Vector3 v = Utility::LaunchVector({0, 0, 0}, {0, 0, 10}, 45, 9.81f);
    // Time to rise and fall back to the launch height. Here v.y is about 7, so t is about 1.43.
    float t = 2 * v.y / 9.81f;
    EXPECT_NEAR(v.z * t, 10, 1e-3f);
    // At 10 degrees the aim line is only 0.18 high one unit out, so no speed reaches a height of
    // 20 and the result is NaN.
    EXPECT_TRUE(std::isnan(Utility::LaunchVector({0, 0, 0}, {0, 20, 1}, 10, 9.81f).y));
}

TEST(UtilityTest, RandomEnumHonoursRangeAndExclusions) {
    EXPECT_EQ(Utility::GetEnumLength<Skin>(), 8);
    std::vector<Skin> except{Skin::Red, Skin::Blue};
    std::set<Skin> seen;
    // The upper index is exclusive: 0 to 4 offers four values, two of them excluded. With 200
    // draws there is next to no chance that one of the other two stays unseen.
    for (int i = 0; i < 200; ++i) seen.insert(Utility::GetRandomEnum<Skin>(0, 4, &except));
    EXPECT_EQ(seen, (std::set<Skin>{Skin::Green, Skin::Yellow}));
    // Everything excluded: a value comes back instead of a hang.
    std::vector<Skin> all{Skin::Red, Skin::Green};
    EXPECT_EQ(Utility::GetRandomEnum<Skin>(0, 2, &all), Skin::Red);
    // WeaponType starts at -1: indices follow declaration order, not values.
    EXPECT_EQ(Utility::GetRandomEnum<WeaponType>(0, 1), WeaponType::None);
}
