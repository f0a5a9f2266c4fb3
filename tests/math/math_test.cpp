/*
 * Fixes the conventions of the math library that other code relies on: the order of Euler turns,
 * the range angles are read back in, the shorter way round a circle, and integer sums and products
 * that stop at the limits. Rotations are compared mostly by what they do to a vector, since q and
 * -q are the same turn.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/checked_cast.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

using namespace platform;

namespace {
// Compares each component with an absolute tolerance, as the trigonometry leaves small rounding
// errors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(QuaternionTest, EulerConventionZThenXThenY) {
    // A turn about Z by +90 takes +Y to −X.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), {-1, 0, 0});
    // Ry·Rx·Rz: Z is applied first.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(50, Vector3::forward());
    ExpectNear(q * Vector3{1, 2, 3}, composed * Vector3{1, 2, 3});
}

TEST(QuaternionTest, EulerReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, -90}, {0, 0, 270}}, {{10, 20, 30}, {10, 20, 30}}, {{-90, 0, 0}, {270, 0, 0}},
        {{0, 370, 0}, {0, 10, 0}},  {{90, 45, 0}, {90, 45, 0}},  // gimbal: all of the turn lands in
                                                                 // Y
    };
    for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
}

TEST(QuaternionTest, LookRotationAndAngles) {
    // The first vector becomes forward and the second up. They are perpendicular here, so both can
    // be met exactly.
    Quaternion q = Quaternion::LookRotation({1, 0, 0}, {0, 0, -1});
    ExpectNear(q * Vector3::forward(), {1, 0, 0});
    ExpectNear(q * Vector3::up(), {0, 0, -1});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 30)), 30, 1e-3f);
    Quaternion half =
        Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 45);
    EXPECT_NEAR(half.eulerAngles().y, 45, 1e-3f);
}

TEST(MathfTest, AnglesTakeTheShorterArc) {
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20, 1e-4f);
    // The result is not wrapped: half of the +20 from 350 to 10 gives 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowards(0, 1, 0.3f), 0.3f, 1e-6f);
    // A step longer than the way left lands on the target and does not overshoot.
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 3), 1);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), (Vector3{3, 4, 0}));
    // The distance is 5, so a step of 1 covers a fifth of each component.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0});
}

TEST(CheckedCastTest, SaturatingSumsAndProductsStopAtTheEnds) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int a, b, sum, product;
    } cases[] = {
        {2, 3, 5, 6},
        {kMax - 1, 5, kMax, kMax},
        {kMin + 1, -5, kMin, kMax},
        {kMax, -1, kMax - 1, -kMax},
        {-2, kMax, kMax - 2, kMin},
    };
    // The sign of the true result picks the end: two negatives overflow to kMax, mixed signs to
    // kMin. kMax * -1 still fits, because kMin lies one below -kMax.
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}
