/*
 * Logs through Debug into a fresh folder for each test, then reads the files back to see what
 * reached the disk. The fixture directs the log to log.txt there before a test and deletes the
 * folder after it. The tests cover repeated lines and the move to log.1.txt.
 */
#include "platform/core/debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

using platform::Debug;

namespace {

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_debug_log_");
        Debug::SetQuiet(true);
        Debug::SetLogFile((folder / "log.txt").string());
    }
    void TearDown() override {
        Debug::SetQuiet(false);
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(folder / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path folder;
};

// A fault met every frame fills neither the phone nor the log: one line and its count.
TEST_F(DebugLogTest, ARepeatedLineIsWrittenOnceWithItsCount) {
    int heard = 0;
    Debug::SetListener([&](bool, const std::string&) { ++heard; });
    // The first call writes the line; the other 999 show only as a count, written before the next
    // different line.
    for (int frame = 0; frame < 1000; ++frame) Debug::LogError("NavMeshAgent: no mesh");
    Debug::Log("NavMeshAgent: no mesh");  // not an error: another line
    Debug::Log("next");
    // The listener holds heard by reference, so it must be gone before this test returns.
    Debug::SetListener(nullptr);
    EXPECT_EQ(Lines("log.txt"), (std::vector<std::string>{"[error] NavMeshAgent: no mesh",
                                                          "(the line above came 999 more times)",
                                                          "NavMeshAgent: no mesh", "next"}));
    EXPECT_EQ(heard, 1002);  // listeners still hear every line
}

TEST_F(DebugLogTest, AFullFileMakesWayKeepingTheOneBefore) {
    const std::string filler(999, 'x');
    // With index and newline a line passes 1000 bytes, so this writes about three times the limit.
    const int lines = static_cast<int>(Debug::kMaxLogFileBytes / 1000) * 3;
    for (int i = 0; i < lines; ++i) Debug::Log(std::to_string(i) + filler);
    EXPECT_LE(std::filesystem::file_size(folder / "log.txt"), Debug::kMaxLogFileBytes);
    EXPECT_LE(std::filesystem::file_size(folder / "log.1.txt"), Debug::kMaxLogFileBytes);
    EXPECT_EQ(Lines("log.txt").back(), std::to_string(lines - 1) + filler);
    // No line may be lost between the files: with last index 99 and 5 lines in log.txt, log.1.txt
    // ends at 94.
    EXPECT_EQ(Lines("log.1.txt").back(),
              std::to_string(lines - 1 - Lines("log.txt").size()) + filler);
}

}  // namespace
