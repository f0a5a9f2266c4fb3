/*
 * Checks the easing curves in two ways: each named curve must hit 0 and 1 at its ends and hold
 * them beyond, and a table of inner points pins down the shape between.
 */
#include <gtest/gtest.h>

#include "platform/tween/easing.h"

using namespace platform;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// A midpoint per curve tells a wrong formula (or swapped in/out) from the right one.
const EaseCase kMidpoints[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutElastic, 0.5f, 1.015625f},
};

}  // namespace

TEST(EasingTest, EveryCurveRunsFromZeroToOne) {
    // Walking the enum's name table brings a newly listed curve under this test by itself.
    for (const EnumEntry& e : EnumNames<Ease>::items) {
        Ease ease = static_cast<Ease>(e.value);
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0), 0) << e.name;
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1), 1) << e.name;
        // Outside [0, 1] the ends hold.
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, -0.5f), 0) << e.name;
        EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.5f), 1) << e.name;
    }
}

// InOut curves are sampled off centre, since at 0.5 they give 0.5 whatever their power. OutBounce
// has two points because 0.5 and 0.9 lie on different arcs.
TEST(EasingTest, MidpointsMatchTheCurves) {
    for (const EaseCase& c : kMidpoints)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << EnumToString(c.ease) << " at " << c.t;
}
