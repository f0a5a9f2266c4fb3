#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

namespace {

// The suite leaves nothing in the temporary folder: a parameterised test's folder sits directly
// in it, so removing that folder removes all the test made.
class TestFolderTest : public ::testing::TestWithParam<int> {};

TEST_P(TestFolderTest, AParameterisedTestsFolderIsRemovedWhole) {
    const std::filesystem::path folder = FreshTestFolder("ss_test_folder_");
    EXPECT_TRUE(
        std::filesystem::equivalent(folder.parent_path(), std::filesystem::temp_directory_path()))
        << folder;
    std::filesystem::remove_all(folder);
}
INSTANTIATE_TEST_SUITE_P(Two, TestFolderTest, ::testing::Values(1, 2));

}  // namespace
