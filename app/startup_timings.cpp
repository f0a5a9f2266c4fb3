/*
 * Prints each startup milestone at most once: AfterFrame checks the two in turn, and a flag set
 * before each print stops repeats, so HomeTakesInput is no longer polled once the home line is
 * out.
 */
#include "app/startup_timings.h"

#include <chrono>
#include <cstdio>

#include "game/flow/stage_controller_3d.h"
#include "game/ui/game_ui_controller.h"

namespace app {

namespace {
void PrintNow(const char* what) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("timing %s %.6f\n", what, std::chrono::duration<double>(now).count());
    // Stdout sent to a pipe is normally block-buffered, so without the flush a waiting reader
    // could get the line late.
    std::fflush(stdout);
}
}  // namespace

bool HomeTakesInput() {
    game::GameUIController* ui = game::GameUIController::Instance();
    game::StageController3D* stage = game::StageController3D::Instance();
    return ui && stage && ui->touchPad && ui->touchPad->raycastTarget &&
           stage->CurrentStage == game::StageScreen::Home;
}

void StartupTimings::AfterFrame() {
    if (!on_) return;
    if (!framePrinted_) {  // the frame was drawn and shown inside the frame just run
        framePrinted_ = true;
        PrintNow("first_frame");
    }
    if (!homePrinted_ && HomeTakesInput()) {
        homePrinted_ = true;
        PrintNow("home_input");
    }
}

}  // namespace app
