/*
 * Smallest check that the core links and creates active objects.
 */
#include <gtest/gtest.h>
#include "platform/core/scene.h"
TEST(Smoke, Builds) { EXPECT_TRUE(platform::Scenes::Active().CreateObject("a")->activeInHierarchy()); }
