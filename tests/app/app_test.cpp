/*
 * Checks reading the command line, registering component types, summing up frame times, and whole
 * headless runs through app::RunGame. A run is judged from outside: by its exit code, 0 or 2, and
 * by the events, log, report and saved data it leaves in the test's own folder. RunTest holds the
 * folder and the options; a test alters the options and runs again, so a setting made for one run
 * stays in force for the next one in that test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/frame_report.h"
#include "app/game_app.h"
#include "app/type_setup.h"
#include "app_fixture.h"
#include "platform/core/file_reader.h"
#include "platform/core/type_registry.h"
#include "platform/render/screen.h"

namespace {

// One command line and the exact error the parser must give for it.
struct OptionCase {
    std::vector<const char*> args;
    std::string error;  // empty: understood
};

TEST(OptionsTest, UnderstoodAndRefusedLines) {
    // The rows mark the edges of what is accepted: levels start at 1, a safe area is exactly four
    // numbers with none below 0, and a number with trailing letters such as 12x is refused whole.
    // A skill for the bot counts as asking for the bot, so --bot-skill with --script gives the
    // same error as --bot with --script.
    const OptionCase cases[] = {
        {{"--headless", "--seed", "7", "--frames", "10", "--events", "e.jsonl"}, ""},
        {{"--seconds", "2.5", "--data-dir", "d", "--stage", "s.json"}, ""},
        {{"--level", "4", "--script", "taps.jsonl"}, ""},
        {{"--level", "abc"}, "bad value for --level: 'abc'"},
        {{"--level", "0"}, "bad value for --level: '0'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "bad value for --frames: '-1'"},
        {{"--seconds", "nan"}, "bad value for --seconds: 'nan'"},
        {{"--seed", "12x"}, "bad value for --seed: '12x'"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--safe-area", "0,120,0,60"}, ""},
        {{"--safe-area", "0,120,0"}, "bad value for --safe-area: '0,120,0'"},
        {{"--safe-area", "0,-1,0,0"}, "bad value for --safe-area: '0,-1,0,0'"},
        {{"--safe-area", "0,1,2,3,4"}, "bad value for --safe-area: '0,1,2,3,4'"},
        {{"--bot", "--script", "t.jsonl"}, "--bot and --script both want the finger"},
        {{"--bot-skill", "0.35"}, ""},
        {{"--bot-skill", "idle"}, ""},
        {{"--bot-skill", "1.5"}, "bad value for --bot-skill: '1.5'"},
        {{"--bot-skill", "half"}, "bad value for --bot-skill: 'half'"},
        {{"--bot-skill", "0.5", "--script", "t.jsonl"}, "--bot and --script both want the finger"},
        {{"--uncapped", "--fps-report", "frames.txt"}, ""},
        {{"--fps-report"}, "--fps-report needs a value"},
    };
    // The first argument labels a failure, so a row must have at least one argument.
    for (const OptionCase& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args.front();
    app::Options o = Parse({"--headless", "--seed", "7", "--seconds", "2.5"}).options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 7u);
    // The limit is dereferenced, so the line parsed above has to have set it.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_TRUE(Parse({"--bot-skill", "idle"}).options.botSkill.idle);
    const app::Options skilled = Parse({"--bot-skill", "0.35"}).options;
    EXPECT_TRUE(skilled.bot);
    EXPECT_FLOAT_EQ(skilled.botSkill.level, 0.35f);
    EXPECT_EQ(Parse({"--safe-area", "1,2,3,4"}).options.safeInsets,
              (std::array<int, 4>{1, 2, 3, 4}));
}

// The app calls each folder's registration function that the build found.
TEST(TypeSetupTest, EveryFolderRegistersItsTypes) {
    app::RegisterAllTypes();
    for (const char* name : {"AudioSource", "NavMeshAgent", "BoxCollider", "Camera", "Canvas",
                             "DontDestroyController", "InteractiveText"})
        EXPECT_NE(platform::TypeRegistry::Find(name), nullptr) << name;
}

// A short headless run in a folder of its own, which is removed afterwards.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_app_test_");
        options.headless = true;
        options.dataDir = folder.string();
        options.eventsFile = (folder / "events.jsonl").string();
        // Ends the run when a test sets no other limit. A test that needs longer must raise it.
        options.seconds = 0.5;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Reads the bytes unchanged. A file that cannot be opened gives an empty string, the same as
    // an empty file, so a test that relies on the content must check that there is some.
    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Events() { return ReadAll(options.eventsFile); }
    // Points the run at the stage file and replaces its text. The stream is a temporary, closed at
    // the end of its statement, so the text is complete before the run reads it.
    void WriteStage(const std::string& text) {
        options.stageFile = (folder / "stage.json").string();
        std::ofstream(options.stageFile) << text;
    }
    std::filesystem::path folder;
    app::Options options;
};

TEST_F(RunTest, TheSplashSceneHandsOverToTheGameScene) {
    ASSERT_EQ(app::RunGame(options), 0);
    // The whole file is compared, so an extra event or a changed key order fails. The second time
    // is the float 1/60 written out as a double: the game scene loads one 60 Hz step after the
    // splash scene.
    EXPECT_EQ(Events(),
              "{\"event\":\"scene_loaded\",\"scene\":\"Splash\",\"ok\":true,\"time\":0.0}\n"
              "{\"event\":\"scene_loaded\",\"scene\":\"Game3D\",\"ok\":true,\"time\":"
              "0.01666666753590107}\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite"));
}

// Without --data-dir the saved data goes where SDL keeps the game's preferences: on a desktop
// under XDG_DATA_HOME, on a phone in the app's own storage.
TEST_F(RunTest, WithoutADataFolderTheRunUsesSdlsPreferenceFolder) {
    options.dataDir.clear();
    options.eventsFile.clear();
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. After this the pointer
    // serves just to tell whether the variable was set.
    std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    int code = app::RunGame(options);
    // The environment belongs to the whole process, so it is put back before the assertion below,
    // which would leave the test at once on failure.
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(code, 0);
    // SDL builds its preference path from an organisation and an application name, hence the two
    // levels.
    std::filesystem::path pref = folder / "SilentStation" / "SilentStation";
    EXPECT_TRUE(std::filesystem::exists(pref / "prefs.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(pref / "log.txt"));
}

// The report has a line per frame run and the summary of them; an unwritable one stops the run
// before it starts.
TEST_F(RunTest, TheFrameReportHasEveryFrameAndASummary) {
    // At 1/60 s a step, 12 frames take 0.2 s of game time, so this limit is reached before the
    // half second from SetUp.
    options.frames = 12;
    options.fpsReportFile = (folder / "frames.txt").string();
    ASSERT_EQ(app::RunGame(options), 0);
    std::istringstream lines(ReadAll(options.fpsReportFile));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "frame total_ms update_ms render_ms");
    for (int frame = 1; frame <= 12; ++frame) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        int number = 0;
        // A field missing from a short line leaves its -1 in place, which the checks for 0 or more
        // then catch.
        double total = -1, update = -1, render = -1;
        fields >> number >> total >> update >> render;
        EXPECT_EQ(number, frame);
        EXPECT_GE(update, 0);
        EXPECT_GE(render, 0);
        // Leaves room for rounding: three fields each rounded to a thousandth can disagree by up
        // to 0.0015 in all.
        EXPECT_NEAR(total, update + render, 0.002) << line;
    }
    ASSERT_TRUE(std::getline(lines, line));
    // Searching backwards from position 0 can match nowhere but at the start of the line.
    EXPECT_EQ(line.rfind("summary frames 12 fps ", 0), 0u) << line;
    // The parent folder does not exist, so the report cannot be opened.
    options.fpsReportFile = (folder / "missing" / "frames.txt").string();
    EXPECT_EQ(app::RunGame(options), 2);
}

// Frames over the time they took, and the middle, slow and slowest frame of the run.
TEST(FrameReportTest, SummaryOfTheFrames) {
    // The lists are total, update and render times in milliseconds, one entry per frame and not
    // sorted. Five frames in 100 ms make 50 fps. Sorted, the totals are 10, 10, 20, 20, 40: the
    // middle one is 20, and with so few frames the 95th percentile is the slowest, 40.
    app::FrameReport::Summary s =
        app::FrameReport::Summarise({10, 20, 10, 40, 20}, {1, 2, 1, 4, 2}, {9, 18, 9, 36, 18});
    EXPECT_EQ(s.frames, 5);
    EXPECT_DOUBLE_EQ(s.fps, 50);
    EXPECT_DOUBLE_EQ(s.totalMedian, 20);
    EXPECT_DOUBLE_EQ(s.totalP95, 40);
    EXPECT_DOUBLE_EQ(s.totalMax, 40);
    EXPECT_DOUBLE_EQ(s.updateMedian, 2);
    EXPECT_DOUBLE_EQ(s.renderMedian, 18);
    EXPECT_EQ(app::FrameReport::Summarise({}, {}, {}).frames, 0);
}

TEST_F(RunTest, ASafeAreaThatLeavesNothingOfTheSurfaceStopsTheRun) {
    // 700 + 700 = 1400 is more than either side of the default 720 by 1280 surface.
    options.safeInsets = {0, 700, 0, 700};
    EXPECT_EQ(app::RunGame(options), 2);
    options.safeInsets = {0, 120, 0, 60};
    EXPECT_EQ(app::RunGame(options), 0);
    // The safe area is shared by the process, so one left over would carry into later tests.
    EXPECT_EQ(platform::Screen::safeArea(), platform::Screen::area()) << "put back after the run";
}

TEST_F(RunTest, AStageFileThatDoesNotLoadOrHoldsNoStageStopsTheRun) {
    // JSON cut off in the middle of an object.
    WriteStage("{ \"objects\": [ { \"id\": 1, \"name\": ");
    EXPECT_EQ(app::RunGame(options), 2);
    EXPECT_FALSE(std::filesystem::exists(options.eventsFile));  // nothing started
    // Sound JSON that loads but holds just a wall and no stage controller, so there is nothing to
    // play.
    WriteStage(R"({ "objects": [ { "id": 1, "name": "Wall", "layer": "Obstacle",
                                   "components": [ { "type": "BoxCollider" } ] } ] })");
    EXPECT_EQ(app::RunGame(options), 2);
    // A lone SingleStageController is enough for a stage to be accepted and started as level 1.
    WriteStage(R"({ "objects": [ { "id": 1, "name": "Test",
                                   "components": [ { "type": "SingleStageController" } ] } ] })");
    options.seconds = 1;
    EXPECT_EQ(app::RunGame(options), 0);
    EXPECT_NE(Events().find("\"level_loaded\",\"level\":1,\"template\":1"), std::string::npos);
}

TEST_F(RunTest, StagesThatCannotBeReadOrWalkedAreRefusedNamingTheFile) {
    // Each of these crashed the run, filled memory, or echoed raw bytes into the log.
    auto floorAt = [](const char* position, const char* scale) {
        // A one-floor stage in which just the floor's position and scale vary, so a refusal comes
        // down to those numbers.
        return std::string(R"({ "objects": [
            { "id": 1, "name": "Stage", "components": [ { "type": "NavMeshSurface" } ] },
            { "id": 2, "name": "Floor", "layer": "Ground", "parent": 1,
              "transform": { "position": )") +
               position + R"(, "scale": )" + scale + R"( },
              "components": [ { "type": "BoxCollider" } ] } ] })";
    };
    // Starts like a stage, then holds each byte value from 255 down to 0. The zero byte survives
    // because the text is built and written as a std::string.
    std::string binary = "{\"objects\": [";
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(255 - i);
    struct Case {
        const char* what;
        std::string text;  // written to the stage file unless file is set
        std::string file;
        std::string message;
    };
    const std::string stage = (folder / "stage.json").string();
    // The message must name the file, the object and the component, so that a stage's author can
    // find the fault.
    const std::string walk =
        stage + ": object \"Stage\", NavMeshSurface: the stage cannot be walked";
    const Case cases[] = {
        {"a floor of no width", floorAt("[7, 5, 0.1]", "[0, 10, 0.2]"), "", walk},
        {"a floor at 1e8", floorAt("[1e8, 5, 0.1]", "[14, 10, 0.2]"), "", walk},
        {"a floor near 1e7", floorAt("[1e7, 1e7, 0.1]", "[14, 10, 0.2]"), "", walk},
        {"a floor 1e9 long", floorAt("[0, 0, 0.1]", "[1e9, 0.001, 0.2]"), "", walk},
        {"a folder", "", folder.string(), folder.string() + ": is a folder"},
        {"a binary file", binary, "", stage + ": is not a text file"},
        {"a device", "", "/dev/zero", "/dev/zero: is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The four floor rows expect the same message, so a log left from one row could satisfy
        // the next.
        std::filesystem::remove(folder / "log.txt");
        // WriteStage also sets the path again, which the binary row needs because the row before
        // it pointed the option at a folder.
        if (c.file.empty())
            WriteStage(c.text);
        else
            options.stageFile = c.file;
        EXPECT_EQ(app::RunGame(options), 2);
        std::string log = ReadAll(folder / "log.txt");
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_TRUE(platform::FileReader::IsText(log)) << "no raw bytes in the log";
    }
}

TEST_F(RunTest, EventsOrAPictureOverTheGamesOwnFilesOrWhereNothingCanBeWrittenAreRefused) {
    // A normal run first, to create the store that the refused runs must leave alone.
    ASSERT_EQ(app::RunGame(options), 0);
    const std::string store = (folder / "prefs.sqlite").string();
    const std::string saved = ReadAll(store);
    ASSERT_FALSE(saved.empty());
    std::filesystem::create_symlink(store, folder / "elsewhere.jsonl");
    struct Case {
        std::string events, screenshot;
        int exit;
    };
    // The game's own files are refused under another spelling or through a link too, so comparing
    // path text would not be enough. /dev/full opens but fails on writing, while /dev/null takes
    // everything and is accepted.
    const Case cases[] = {
        {store, "", 2},
        {(folder / "log.txt").string(), "", 2},
        {(folder / "analytics.jsonl").string(), "", 2},
        {(folder / "." / "prefs.sqlite-wal").string(), "", 2},
        {(folder / "elsewhere.jsonl").string(), "", 2},  // a link to the store
        {folder.string(), "", 2},
        {"/dev/full", "", 2},
        {options.eventsFile, store, 2},
        {options.eventsFile, "/dev/full", 2},
        {(folder / "run.jsonl").string(), "", 0},
        {"/dev/null", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events + " " + c.screenshot);
        options.eventsFile = c.events;
        options.screenshotFile = c.screenshot;
        // Googletest allows one capture at a time, so nothing between here and the matching get
        // may leave the loop.
        testing::internal::CaptureStderr();
        EXPECT_EQ(app::RunGame(options), c.exit);
        std::string said = testing::internal::GetCapturedStderr();
        if (c.exit == 2) {
            // Rows with a screenshot path have a usable events path, so the complaint must be
            // about --screenshot.
            EXPECT_NE(said.find(c.screenshot.empty() ? "--events" : "--screenshot"),
                      std::string::npos)
                << said;
            // Compared byte for byte, and just after a refusal, since an accepted run uses the
            // store itself.
            EXPECT_EQ(ReadAll(store), saved) << "the saved progress is untouched";
        }
    }
}

}  // namespace
