// Manholes: the trip's timeline with its busy flags and collider delays, a random partner,
// and no second trip while one runs.
#include <gtest/gtest.h>

#include <set>

#include "game/stage_objects/manhole.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "stage_objects_world.h"

using platform::Vector3;

namespace {

using ManholeTest = StageObjectsTest;

// Links run one way: each call appends to `from` alone, so a pair of hatches that lead to each
// other needs two calls.
void Link(game::Manhole* from, std::initializer_list<game::Manhole*> to) {
    for (game::Manhole* m : to) from->ListLinkedPortals.emplace_back(m);
}

// The hatch must carry a BoxCollider, since the pointer is used without a check.
bool ColliderOn(game::Manhole* m) {
    return m->GetComponent<platform::BoxCollider>()->enabled();
}

// The callback sets `landed`, so the table can also pin when the trip reports its end, apart from
// when the hatches are freed.
TEST_F(ManholeTest, ATripHidesTheTravellerMovesItAndFreesTheHatchesInOrder) {
    auto* a = Place<game::Manhole>("StageObjects/Manhole", {-4, 0, 0}, "A");
    auto* b = Place<game::Manhole>("StageObjects/Manhole", {4, 0, 0}, "B");
    Link(a, {b});
    Link(b, {a});
    game::Imposter* imposter = PlaceImposter({-4, 2, 0});
    Frames(2);
    bool landed = false;
    a->Transport(imposter->transform(), [&landed] { landed = true; });

    // One row is the full state expected at that moment. Times count from the Transport call, not
    // from the row before.
    struct Step {
        float at;  // seconds since the call
        bool visible, aBusy, aCol, bBusy, bCol, landed;
    };
    // Rows lie on both sides of each change, which brackets it without fixing the exact frame. The
    // traveller reappears between 0.2 and 0.3 s, just as B turns busy and loses its collider. The
    // callback runs by 1.1 s, and A is free with its collider back by 1.2 s. B has its collider
    // again by then too, but stays busy until some point before 1.4 s.
    const Step steps[] = {
        {0.0f, false, true, false, false, true, false},
        {0.2f, false, true, false, false, true, false},
        {0.3f, true, true, false, true, false, false},
        {1.0f, true, true, false, true, false, false},
        {1.1f, true, true, false, true, false, true},
        {1.2f, true, false, true, true, true, true},
        {1.4f, true, false, true, false, true, true},
    };
    float now = 0;
    for (const Step& s : steps) {
        // Advances by the gap between rows: 0 s for the first, so it checks the state right after
        // the call, then 0.2 s, then 0.1 s.
        Seconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
        EXPECT_EQ(imposter->gameObject()->activeSelf(), s.visible);
        EXPECT_EQ(a->IsBusy, s.aBusy);
        EXPECT_EQ(ColliderOn(a), s.aCol);
        EXPECT_EQ(b->IsBusy, s.bBusy);
        EXPECT_EQ(ColliderOn(b), s.bCol);
        EXPECT_EQ(landed, s.landed);
    }
    const Vector3 at = imposter->transform()->position();
    EXPECT_NEAR(at.x, 4, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
    const std::vector<std::string> trips = EventLines("manhole");
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_NE(trips[0].find("\"from\":\"A\",\"to\":\"B\""), std::string::npos);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Teleport", "Teleport"})) << "out and in";
}

// The links lead out of A alone, so B and C are the possible ends. If both are equally likely,
// twelve trips miss one of them about once in 2048 runs.
TEST_F(ManholeTest, EachTripPicksAnyOtherHatchOfTheGroupAndNoneStartsWhileTravelling) {
    auto* a = Place<game::Manhole>("StageObjects/Manhole", {-4, 0, 0}, "A");
    auto* b = Place<game::Manhole>("StageObjects/Manhole", {4, 0, 0}, "B");
    auto* c = Place<game::Manhole>("StageObjects/Manhole", {0, 5, 0}, "C");
    Link(a, {b, c});
    game::Imposter* imposter = PlaceImposter({-4, 2, 0});
    Frames(2);
    std::set<std::string> reached;
    for (int trip = 0; trip < 12; ++trip) {
        // The last trip left the imposter at B or C, so it is brought back beside A first.
        imposter->transform()->set_position({-4, 1, 0});
        imposter->Transport(a);
        Frames(3);
        EXPECT_TRUE(imposter->IsTransporting());
        imposter->Transport(a);  // still on its way: ignored
        imposter->Transport(b);
        Seconds(1.6f);
        EXPECT_FALSE(imposter->IsTransporting());
        EXPECT_TRUE(imposter->GetComponent<platform::NavMeshAgent>()->enabled());
    }
    // The search text is five characters long, so adding 6 also skips the opening quote: in
    // "to":"B" the B is at index 6. Taking one character works because the hatches have one-letter
    // names.
    for (const std::string& line : EventLines("manhole"))
        reached.insert(line.substr(line.find("\"to\":") + 6, 1));
    // Twelve lines for thirty-six calls show that the two extra calls in each round began no trip.
    EXPECT_EQ(EventLines("manhole").size(), 12u);
    EXPECT_EQ(reached, (std::set<std::string>{"B", "C"}));
}

// With nowhere to go, the trip comes back out of the same hatch: the imposter climbs out where
// it went in, standing, instead of staying sunk in the hole.
TEST_F(ManholeTest, AHatchWithoutPartnersLetsTheTravellerClimbBackOutOfIt) {
    // No Link call follows, so the test gives this hatch no partner.
    auto* lone = Place<game::Manhole>("StageObjects/Manhole", {0, 0, 0}, "Lone");
    game::Imposter* imposter = PlaceImposter({0, 2, 0});
    Frames(2);
    imposter->Transport(lone);
    Seconds(1.6f);
    EXPECT_FALSE(imposter->IsTransporting());
    EXPECT_FALSE(lone->IsBusy);
    EXPECT_TRUE(imposter->gameObject()->activeSelf());
    auto* model = imposter->transform()->Find("body/living")->GetComponent<platform::Animator>();
    EXPECT_NE(model->currentStateName(), "jumpdown") << "it jumped up again";
    const Vector3 at = imposter->transform()->position();
    EXPECT_NEAR(at.x, 0, 0.1f);
    EXPECT_NEAR(at.y, 0, 0.1f);
    const std::vector<std::string> trips = EventLines("manhole");
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_NE(trips[0].find(R"("from":"Lone","to":"Lone")"), std::string::npos) << trips[0];
}

}  // namespace
