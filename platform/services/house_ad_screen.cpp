/*
 * Runs the countdown of a full-screen ad and decides when it may be closed. Update counts down
 * until the ad is watched, then reveals the close button and reports onWatched once. The back key
 * and a click on the button both end in Close, which reports onClosed.
 */
#include "platform/services/house_ad_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

void HouseAdScreen::Start() {
    remaining_ = countdown;
    if (closeButton) closeButton->SetActive(false);
    Show();
}

void HouseAdScreen::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Close();
        return;
    }
    if (watched_) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0) {
        watched_ = true;
        if (closeButton) closeButton->SetActive(true);
        if (onWatched) onWatched();
    }
    Show();
}

void HouseAdScreen::Show() {
    if (countdownText) {
        countdownText->gameObject()->SetActive(!watched_);
        // Rounding up shows 5 while 4.2 seconds remain, and 0 is reached only when time is up.
        countdownText->text =
            std::to_string(static_cast<int>(std::ceil(std::max(remaining_, 0.0f))));
    }
    if (captionText) {
        captionText->gameObject()->SetActive(showsCaption);
        captionText->text = watched_ ? watchedCaption : watchingCaption;
    }
}

void HouseAdScreen::OnPointerClick(PointerEventData& eventData) {
    GameObject* hit = eventData.rawPointerPress.get();
    if (!watched_ || !closeButton || !hit) return;
    // The press may land on a child of the button, such as its label, so descendants count too.
    if (hit == closeButton.get() || hit->transform()->IsChildOf(closeButton->transform())) Close();
}

void HouseAdScreen::Close() {
    if (closed_) return;
    closed_ = true;
    // Taken out first, so the callback runs last from a local copy.
    std::function<void()> closed = std::move(onClosed);
    onWatched = nullptr;
    Destroy(gameObject());
    if (closed) closed();
}

}  // namespace platform
