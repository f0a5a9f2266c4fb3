#include <gtest/gtest.h>

#include "game/flow/global_controller.h"
#include "game/ui/game_ui_controller.h"
#include "game_ui_fixture.h"
#include "platform/core/event_log.h"

using namespace platform;
using game::GameUIController;
using game::GlobalController;

TEST_F(GameUiTest, HomeScreenShowsTheLevelAndBecomesTouchableOnceTheCoverIsGone) {
    GameUIController* ui = LoadUi();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(Find("CoverCanvas/Cover")->activeSelf());
    bool called = false;
    ui->ShowHomeUI(7, [&] { called = true; });
    EXPECT_EQ(Get<Text>("MainCanvas/HomeUI/TxtLevel")->text, "LEVEL 7");
    EXPECT_EQ(Get<Text>("MainCanvas/IngameUI/ProgressPanel/TxtProgress")->text, "LEVEL 7");
    Seconds(0.2f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(ui->touchPad->raycastTarget);
    Seconds(0.25f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(Find("CoverCanvas/Cover")->activeSelf());
    EXPECT_TRUE(ui->touchPad->raycastTarget);
    EXPECT_TRUE(ui->homeUI->blocksRaycasts);
    EXPECT_TRUE(ui->content->blocksRaycasts);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(ui->homeUI->alpha, 1);
    EXPECT_FLOAT_EQ(ui->touchPad->color.a, ui->touchPadAlpha);
    EXPECT_TRUE(ui->lowCover->activeSelf());
}
