/*
 * Writes small files into a fresh folder and checks which ones FileReader accepts, and with what
 * message it refuses the others. The case tables share one convention: an empty reason means the
 * read must succeed, any other text is the expected error. The tests go from text encoding,
 * through file kind and size, to JSON syntax and nesting depth.
 */
#include "platform/core/file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "platform/core/json_depth.h"
#include "tests/support/test_folder.h"

using platform::FileReader;

namespace {

class FileReaderTest : public ::testing::Test {
protected:
    void SetUp() override { folder = FreshTestFolder("ss_file_reader_"); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (folder / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a reader opens it. Binary mode keeps them exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(FileReaderTest, ReadsTextAndRefusesWhatIsNoTextFileWithoutEchoingIt) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // empty: read as it is
    };
    // The NUL case passes its length, 8, because a string built from the bare literal would end at
    // the NUL.
    const Case cases[] = {
        {"plain text", "{ \"a\": [1, 2] }\r\n\tend", ""},
        {"UTF-8 text", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80", ""},
        {"a NUL byte", std::string("{\"a\"\0:1}", 8), "is not a text file"},
        {"another control character", "{\x1b[31m}", "is not a text file"},
        {"a stray continuation byte", "\x80{}", "is not a text file"},
        {"a sequence cut at the end", "{} \xE2\x82", "is not a text file"},
        {"a lead byte past U+10FFFF", "\xF5\x80\x80\x80", "is not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text, error;
        bool ok = FileReader::ReadText(Write("file.txt", c.bytes), text, error);
        EXPECT_EQ(ok, *c.reason == 0);
        // Equality, not a search: the message may carry neither the file's bytes nor its path.
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(text, ok ? c.bytes : "");
    }
}

TEST_F(FileReaderTest, FoldersDevicesMissingAndOversizedFilesAreRefusedAsWhatTheyAre) {
    const std::string small = Write("small.bin", std::string(100, 'x'));
    struct Case {
        std::string path;
        size_t maxBytes;
        const char* reason;
    };
    // The last two rows pin the limit as inclusive: 100 bytes are refused at 99 and read at 100.
    const Case cases[] = {
        {folder.string(), FileReader::kMaxAssetBytes, "is a folder, not a file"},
        {"/dev/zero", FileReader::kMaxAssetBytes, "is not a regular file"},
        {(folder / "none").string(), FileReader::kMaxAssetBytes, "cannot read the file"},
        {small, 99, "is 0.0 MB, over the 0 MB limit"},
        {small, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_EQ(FileReader::ReadBytes(c.path, bytes, error, c.maxBytes), *c.reason == 0);
        // An empty reason is found in any string, so for the readable file the result and the byte
        // count do the checking.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(bytes.size(), *c.reason == 0 ? 100u : 0u);
        EXPECT_EQ(FileReader::CheckReadable(c.path, error, c.maxBytes), *c.reason == 0);
    }
    std::string error;
    nlohmann::json json;
    // The text is 6 bytes long, so byte 7 is the position just past its end.
    EXPECT_FALSE(FileReader::ReadJson(Write("cut.json", "{\"a\": "), json, error));
    EXPECT_EQ(error, "not valid JSON at byte 7");
    // 1e309 is well-formed JSON but exceeds the largest double, about 1.8e308, so it gets a
    // message without a byte position.
    EXPECT_FALSE(FileReader::ReadJson(Write("huge.json", "{\"a\": 1e309}"), json, error));
    EXPECT_EQ(error, "not valid JSON: a number is too large");
    EXPECT_TRUE(FileReader::ReadJson(Write("ok.json", "{\"a\": 1}"), json, error));
    EXPECT_EQ(json["a"], 1);
}

// Nesting is counted on the text, before the recursive parts of reading it ever run.
TEST_F(FileReaderTest, JsonNestedPastTheLimitIsRefusedBeforeParsing) {
    auto nested = [](int depth, const std::string& inside) {
        return std::string(depth, '[') + inside + std::string(depth, ']');
    };
    const int limit = platform::JsonDepth::kMax;
    struct Case {
        std::string text;
        const char* reason;  // empty: read
    };
    // Objects and arrays count together, and brackets inside a string do not count, even after an
    // escaped quote. In the fourth row the object is level 1 and its prefix takes 6 bytes, so the
    // 64th bracket opens level 65 at byte 70.
    const Case cases[] = {
        {nested(limit, "1"), ""},
        {nested(limit - 1, R"({"a": "[[[[{{{{ \" [[[["})"), ""},
        {nested(limit + 1, "1"), "nests arrays and objects more than 64 deep (at byte 65)"},
        {"{\"a\": " + nested(200000, "") + "}", "more than 64 deep (at byte 70)"},
        // Cut and deep: the depth is what is said, as nothing was parsed.
        {nested(limit, "["), "(at byte 65)"},
    };
    for (const Case& c : cases) {
        // Cut short because one case is about 400,000 characters long.
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string error;
        nlohmann::json json;
        EXPECT_EQ(FileReader::ReadJson(Write("deep.json", c.text), json, error), *c.reason == 0);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
