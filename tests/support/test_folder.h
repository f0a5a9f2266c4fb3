#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

// ctest runs each test in its own process at the same time: one empty folder each, directly in
// the temporary folder. A parameterised test's name holds a "/", which would make it a folder
// inside a folder that removing the test's folder leaves behind.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
