#include <gtest/gtest.h>

#include <climits>

#include "platform/core/random.h"

namespace {

using platform::Random;

// One seed is one run on every target: these are the draws the desktop's C++ library made
// through std::uniform_int_distribution, which the phone's library would not repeat.
TEST(RandomTest, ASeedDrawsTheSameIntegersWhateverTheCppLibrary) {
    struct Draw {
        int min, max, value;
    };
    const Draw draws[] = {
        {0, 3, 1},   {0, 3, 2},     {0, 3, 2},          {0, 3, 2},
        {-5, 7, -5}, {-5, 7, -4},   {-5, 7, -2},        {0, INT_MAX, 2145423169},
        {INT_MIN, INT_MAX, -1517171890}, {0, 1, 0},     {10, 1000, 101},
        {0, 3, 1},
    };
    Random::InitState(1);
    for (const Draw& d : draws) EXPECT_EQ(Random::Range(d.min, d.max), d.value) << d.min << ".." << d.max;
    EXPECT_EQ(Random::Range(4, 4), 4);  // an empty range gives its start and draws nothing
}

}  // namespace
