/*
 * Checks the level progress bar, the rating stars, the level cells and the level list, each built
 * by hand on a canvas made in SetUp. The helpers wire up the parts a component needs, then a test
 * calls SetProgress or SetUp and steps frames. What must change at once is checked before any
 * frame runs, and what is animated or delayed at points on either side of its expected time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ui/level_item.h"
#include "game/ui/level_selector_ui.h"
#include "game/ui/ui_level_progress.h"
#include "game/ui/ui_rate.h"
#include "game_ui_fixture.h"
#include "platform/ui/scroll_rect.h"

using namespace platform;
using game::UILevelProgress;
using game::UIRate;

// SetUp runs the base fixture first and then makes the one canvas that the helpers put their
// objects on.
class ProgressTest : public GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        canvas = MakeCanvas();
    }
    UILevelProgress* MakeBar() {
        Image* fill = MakeImage(canvas, "Fill", {}, {400, 30});
        // A fill amount only shows on an image of the filled type.
        fill->type = ImageType::Filled;
        // Starts empty, so any fill seen later comes from SetProgress.
        fill->set_fillAmount(0);
        auto* bar = fill->gameObject()->AddComponent<UILevelProgress>();
        bar->fill = fill;
        for (int i = 0; i < 3; ++i)
            bar->starsPass.push_back(MakeRect(canvas, "Star", {}, {40, 40})->gameObject());
        return bar;
    }
    // Gives only the number of stars shown, not which ones, so the first test also checks star 0
    // by itself.
    static int StarsShown(const UILevelProgress* bar) {
        int n = 0;
        for (auto& s : bar->starsPass) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // The number of stars is the length of rateStars, which is separate from the number earned
    // that is passed to SetUp.
    UIRate* MakeRating(int stars) {
        auto* rate = MakeRect(canvas, "Rate", {}, {300, 100})->gameObject()->AddComponent<UIRate>();
        for (int i = 0; i < stars; ++i)
            rate->rateStars.push_back(MakeImage(canvas, "Star", {}, {80, 80}));
        return rate;
    }
    Canvas* canvas = nullptr;
};

TEST_F(ProgressTest, TheBarJumpsOrFillsWhileTheStarsShowAtOnce) {
    UILevelProgress* bar = MakeBar();
    bar->SetProgress(0.5f, 1, 0);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.5f);
    EXPECT_EQ(StarsShown(bar), 1);
    EXPECT_TRUE(bar->starsPass[0]->activeSelf());

    // The three stars show immediately, while the bar starts from where it stands, 0.5, and takes
    // 0.2 s.
    bar->SetProgress(1, 3, 0.2f);
    EXPECT_EQ(StarsShown(bar), 3);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0.5f);
    // Half of the time covers half of the remaining way: 0.5 + 0.5 / 2 = 0.75.
    Seconds(0.1f);
    EXPECT_NEAR(bar->fill->fillAmount(), 0.75f, 0.03f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 1);

    // Going down has to switch stars off again as well as empty the bar.
    bar->SetProgress(0, 0, 0);
    EXPECT_EQ(StarsShown(bar), 0);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount(), 0);
}

TEST_F(ProgressTest, RatingStarsPopInOneByOneAndTheUnearnedOnesDim) {
    UIRate* rate = MakeRating(3);
    // Two of three stars are earned and the first appears after 0.5 s. The checks at 0.55, 0.75
    // and 0.95 s each expect one star more than the one before.
    rate->SetUp(2, 0.5f);
    auto alphaOf = [&](int i) { return rate->rateStars[i]->color.a; };
    // SetUp makes the stars transparent at once, so none from an earlier rating shows during the
    // delay.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rate->rateStars[i]->color, Color(1, 1, 1, 0));
    Seconds(0.45f);
    EXPECT_EQ(alphaOf(0), 0);
    Seconds(0.1f);  // 0.55 s
    EXPECT_EQ(rate->rateStars[0]->color, Color::white());
    EXPECT_LT(rate->rateStars[0]->transform()->localScale().x, 1);  // popping in
    EXPECT_EQ(alphaOf(1), 0);
    Seconds(0.2f);  // 0.75 s
    EXPECT_EQ(rate->rateStars[1]->color, Color::white());
    EXPECT_EQ(alphaOf(2), 0);
    Seconds(0.2f);  // 0.95 s
    EXPECT_EQ(rate->rateStars[2]->color, rate->disableColor);
    EXPECT_EQ(rate->rateStars[2]->transform()->localScale(), Vector3::one());  // no pop
    // By 0.95 s the first star's pop has ended at full size.
    EXPECT_NEAR(rate->rateStars[0]->transform()->localScale().x, 1, 1e-5f);
}

TEST_F(ProgressTest, LevelCellsUpToTheSavedLevelAreReachedAndTheListOpensAtTheTop) {
    struct Cell {
        game::LevelItem* item;
        GameObject *play, *mark;
    };
    // A cell holds a play button for a reached level and a mark for an unreached one, and SetUp
    // should show exactly one of them.
    auto makeCell = [&] {
        GameObject* go = MakeRect(canvas, "Cell", {}, {100, 100})->gameObject();
        auto* item = go->AddComponent<game::LevelItem>();
        item->btnPlay =
            MakeRect(go->GetComponent<RectTransform>(), "Play", {}, {50, 50})->gameObject();
        item->unknownMark =
            MakeRect(go->GetComponent<RectTransform>(), "Mark", {}, {50, 50})->gameObject();
        return Cell{item, item->btnPlay.get(), item->unknownMark.get()};
    };
    // Without saved data the player is at level 1.
    Cell first = makeCell(), second = makeCell();
    first.item->SetUp(1);
    // Level 2 is beyond the player's level 1, so this cell shows the mark.
    second.item->SetUp(2);
    EXPECT_EQ(first.item->Level, 1);
    EXPECT_TRUE(first.play->activeSelf());
    EXPECT_FALSE(first.mark->activeSelf());
    EXPECT_FALSE(second.play->activeSelf());
    EXPECT_TRUE(second.mark->activeSelf());

    RectTransform* view = MakeRect(canvas, "List", {}, {400, 400});
    // Content of 2000 in a view of 400 leaves 1600 to scroll, without which the position would
    // mean nothing.
    RectTransform* content = MakeRect(view, "Content", {}, {400, 2000});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
    // Put at the bottom (0) first, so that the jump to the top (1) can be seen.
    scroll->set_verticalNormalizedPosition(0);
    // Switched off while the selector is added, so that its scrollRect is set before it is
    // enabled.
    view->gameObject()->SetActive(false);
    auto* selector = view->gameObject()->AddComponent<game::LevelSelectorUI>();
    selector->scrollRect = scroll;
    view->gameObject()->SetActive(true);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);  // laid out first
    // The jump to the top comes one frame after the list is switched on, not during activation.
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}
