/*
 * Checks the reader of scripted input, which turns lines of JSON into timed steps. One test reads
 * a good script with its actions; the other puts a bad line after a good one and compares the
 * whole error text, including the line number.
 */
#include <gtest/gtest.h>

#include "app/script.h"

namespace {

using app::Script;

TEST(ScriptTest, ReadsEveryActionInTimeOrder) {
    std::string error;
    // Seven lines of actions and blanks give six steps plus one blank that is skipped. Two steps
    // may share a time, as the ones at 1 s do; time just may not go back.
    std::optional<Script> s = Script::Parse(
        "{\"at\": 0.5, \"tap\": [360, 640]}\n"
        "\n"
        "{\"at\": 1, \"down\": [10, 20]}\n"
        "{\"at\": 1, \"move\": [30, 20.5]}\n"
        "{\"at\": 1.25, \"up\": [30, 20.5]}\n"
        "{\"at\": 2, \"tap_world\": [1.5, -2]}\n"
        "{\"at\": 3, \"key\": \"A\"}\n",
        "taps.jsonl", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->steps().size(), 6u);
    EXPECT_EQ(s->steps()[0].action, Script::Action::Tap);
    // Steps are counted without the blank line, so index 2 is the move on the fourth line.
    EXPECT_EQ(s->steps()[0].point, platform::Vector2(360, 640));
    EXPECT_EQ(s->steps()[2].point, platform::Vector2(30, 20.5f));
    EXPECT_EQ(s->steps()[4].action, Script::Action::TapWorld);
    EXPECT_EQ(s->steps()[5].key, platform::KeyCode::A);
}

TEST(ScriptTest, AMalformedLineIsNamedByFileAndLine) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The text before the brackets is 17 bytes and its object is the first level. The 64th bracket
    // opens level 65, one too many, at byte 17 + 64 = 81. The string must outlive the table, which
    // keeps a pointer into it.
    const std::string deep = R"({"at": 2, "tap": )" + std::string(100000, '[');
    const Case cases[] = {
        {deep.c_str(), "nests arrays and objects more than 64 deep (at byte 81)"},
        {"{\"at\": 1, \"tap\": [1, 2]", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"tap\": [1, 2]}", "\"at\" must be a number of seconds, 0 or more"},
        {"{\"at\": -1, \"tap\": [1, 2]}", "\"at\" must be a number of seconds, 0 or more"},
        {"{\"at\": 0.5, \"tap\": [1, 2]}", "\"at\" goes back in time"},
        {"{\"at\": 2}", "no action (tap, down, move, up, tap_world or key)"},
        {"{\"at\": 2, \"tap\": [1, 2], \"up\": [1, 2]}", "more than one action"},
        {"{\"at\": 2, \"swipe\": [1, 2]}", "unknown key \"swipe\""},
        {"{\"at\": 2, \"tap\": [1]}", "\"tap\" must be a point [x, y]"},
        {"{\"at\": 2, \"move\": [1, \"2\"]}", "\"move\" must be a point [x, y]"},
        {"{\"at\": 2, \"key\": \"Shift\"}", "\"key\" must name a key, such as \"A\""},
    };
    for (const Case& c : cases) {
        std::string error;
        // The good first line is at 1 s, which is why 0.5 on the second goes back in time.
        std::string text = std::string("{\"at\": 1, \"tap\": [5, 5]}\n") + c.line + "\n";
        EXPECT_FALSE(Script::Parse(text, "s.jsonl", error)) << c.line;
        EXPECT_EQ(error, std::string("s.jsonl line 2: ") + c.reason) << c.line;
    }
    std::string error;
    // A file that cannot be read has no line to name, so the error gives the system's reason.
    EXPECT_FALSE(Script::Load("/nonexistent/s.jsonl", error));
    EXPECT_EQ(error, "/nonexistent/s.jsonl: cannot read the file (No such file or directory)");
}

}  // namespace
