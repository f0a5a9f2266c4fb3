// Task circuits: a crewmate walks from place to place on its agent, works the time its task
// asks (a zero reusing the one before) with the progress bar up, and stays at the last place.
#include <vector>

#include "crew_world.h"
#include "platform/core/time.h"

using game::CrewMate;
using game::State;

namespace {

// One stretch with the progress bar up, in game seconds. `task` is the index of the place worked
// at, and `finished` stays 0 if the run ends before the bar goes down.
struct Work {
    int task;
    float started, finished;
};

class CrewTaskTest : public CrewWorldTest {
protected:
    // Three task places around the start, the given durations; returns each stretch of work.
    std::vector<Work> RunCircuit(const std::string& durations, float seconds) {
        // From the start at the origin it is 3 units to A, 4 more to B and 5 more to C. The
        // trailing comma joins the places to the crewmate that follows them in the list.
        const std::string places = R"(
          { "id": 20, "name": "A", "parent": 1, "transform": { "position": [0, 3, 0] } },
          { "id": 21, "name": "B", "parent": 1, "transform": { "position": [4, 3, 0] } },
          { "id": 22, "name": "C", "parent": 1, "transform": { "position": [4, -2, 0] } },)";
        game::StageController3D* stage = StartStage(StageWith(
            {10}, places + CrewMateAt(10, "Worker", 0, 0, 0,
                                      R"(, "taskPoints": [{"ref": 20}, {"ref": 21}, {"ref": 22}],
                                         "taskDurations": )" +
                                          durations)));
        std::vector<Work> work;
        // An empty list makes the caller's check on its size fail, and the worker is not looked up
        // on a stage that did not start.
        if (!stage) return work;
        CrewMate* worker = Crew("Worker");
        stage->StartLevel();
        bool working = false;
        // The bar is sampled once a frame, sixty to the second, and a stretch opens or closes when
        // it differs from the frame before. Times are thus good to about 0.017 s, well within the
        // 0.05 s the tests allow.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Frames(1);
            const bool barShown = worker->taskProgressBar->activeSelf();
            if (barShown && !working)
                work.push_back({worker->currentTask, platform::Time::time(), 0});
            if (!barShown && working) work.back().finished = platform::Time::time();
            working = barShown;
        }
        // These checks hold for each circuit, so `seconds` must cover all the walking and working
        // up to C, whose index is 2.
        EXPECT_EQ(worker->currentTask, 2) << "it stays at the last place";
        EXPECT_EQ(worker->CurrentState, State::Idle);
        EXPECT_FALSE(worker->taskProgressBar->activeSelf());
        return work;
    }
};

TEST_F(CrewTaskTest, WorksEachTaskForItsDurationAndStaysAtTheLast) {
    // Two durations serve three places, since the last asks for no work. The tasks take 5 s, which
    // leaves 7 s for the 12 units of walking.
    std::vector<Work> work = RunCircuit("[2, 3]", 12);
    ASSERT_EQ(work.size(), 2u) << "no work at the last place";
    EXPECT_EQ(work[0].task, 0);
    EXPECT_NEAR(work[0].finished - work[0].started, 2, 0.05f);
    EXPECT_EQ(work[1].task, 1);
    EXPECT_NEAR(work[1].finished - work[1].started, 3, 0.05f);
    EXPECT_GT(work[1].started - work[0].finished, 0.5f) << "walking from A to B in between";
}

TEST_F(CrewTaskTest, AZeroDurationReusesTheOneBefore) {
    std::vector<Work> work = RunCircuit("[2, 0]", 10);
    ASSERT_EQ(work.size(), 2u);
    EXPECT_NEAR(work[1].finished - work[1].started, 2, 0.05f);
}

TEST_F(CrewTaskTest, AFrightenedWorkerDropsItsTaskForGood) {
    game::StageController3D* stage = StartStage(StageWith(
        {10},
        R"({ "id": 20, "name": "A", "parent": 1, "transform": { "position": [0, 2, 0] } },
               { "id": 21, "name": "B", "parent": 1, "transform": { "position": [3, 2, 0] } },)" +
            CrewMateAt(10, "Worker", 0, 0, 0,
                       R"(, "taskPoints": [{"ref": 20}, {"ref": 21}], "taskDurations": [2])")));
    ASSERT_TRUE(stage);
    CrewMate* worker = Crew("Worker");
    stage->StartLevel();
    // Time enough to walk the 2 units to A, but too short for the 2 s task to be over, so the
    // fright is sure to interrupt it.
    Seconds(1.5f);
    ASSERT_TRUE(worker->taskProgressBar->activeSelf()) << "working at A";
    worker->FreakOut(*worker->taskPoints[1]);
    EXPECT_TRUE(worker->IsScared());
    EXPECT_FALSE(worker->taskProgressBar->activeSelf());
    // The call would take it to B, 3 units east, but a frightened crewmate does not answer: its x
    // stays near 0.
    worker->MoveToEmergencyPos({3, 2, 0});
    // Twice the length of the task, so a timer left running would have moved `currentTask` on to
    // 1.
    Seconds(4);
    EXPECT_EQ(worker->currentTask, 0) << "the task timer never completes";
    EXPECT_TRUE(worker->IsScared());
    EXPECT_NEAR(worker->transform()->position().x, 0, 0.3f) << "frozen where it was frightened";
}

}  // namespace
