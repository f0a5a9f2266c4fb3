// Every crewmate of a shipped level gets its mark on the game UI's indicator canvas, with the
// icon of its colour, and loses it when it dies.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_app.h"
#include "game/characters/crew_mate.h"
#include "game/scenery/off_screen_indicator.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"
#include "tests/support/headless_run.h"
#include "tests/support/test_folder.h"

using namespace game;

namespace {

TEST(CrewIndicatorTest, EachCrewmateOfALevelIsMarkedOnTheIndicatorCanvas) {
    const std::filesystem::path folder = FreshTestFolder("crew_indicator_");
    app::Options options = HeadlessRun(folder);
    // Runs a real level for a short time, so that the crewmates and their marks are made by the
    // game itself and not by the test.
    options.level = 3;
    options.seconds = 1.5;
    size_t crew = 0, marked = 0, underCanvas = 0, withOwnIcon = 0;
    ASSERT_EQ(
        app::RunGame(options,
                     [&] {
                         // Counting restarts on each call, so repeated calls do not add up and the
                         // figures checked below come from the last one.
                         crew = marked = underCanvas = withOwnIcon = 0;
                         GameUIController* ui = GameUIController::Instance();
                         for (CrewMate* c : platform::FindObjectsOfType<CrewMate>()) {
                             ++crew;
                             OffScreenIndicator* osi = c->Indicator();
                             // A crewmate without a mark, or with one aimed at something else, has
                             // been counted in crew but not in marked, which makes the comparison
                             // below fail.
                             if (!osi || osi->target.get() != c->transform()) continue;
                             ++marked;
                             if (ui && osi->transform()->parent() == ui->Canvas->transform())
                                 ++underCanvas;
                             // The skin number is the index into the crewmate's own sprite list,
                             // and the icon must show that very sprite.
                             if (osi->icon && osi->icon->sprite &&
                                 osi->icon->sprite.get() ==
                                     c->indicatorSprites[size_t(c->skinController->skin)].get())
                                 ++withOwnIcon;
                         }
                     }),
        0);
    // Without this, a level with no crewmates would pass, since the other three checks would
    // compare 0 with 0.
    EXPECT_GT(crew, 0u);
    EXPECT_EQ(marked, crew);
    EXPECT_EQ(underCanvas, crew);
    EXPECT_EQ(withOwnIcon, crew);
    std::filesystem::remove_all(folder);
}

}  // namespace
