#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/text.h"

namespace platform {

// The full-screen house advertisement the local provider shows: a countdown, then a close
// control. Reaching the end of the countdown is watching the ad to its end. The back key
// (Escape) closes it at any time, as a phone's back button closes a real one. Time is unscaled,
// so the ad runs on while the game is paused.
class HouseAdScreen : public Behaviour, public IPointerClickHandler {
public:
    float countdown = 5;  // seconds
    Ref<Text> countdownText;
    Ref<Text> captionText;
    Ref<GameObject> closeButton;
    std::string watchingCaption = "Your reward comes at the end";
    std::string watchedCaption = "Reward earned";

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("countdown", countdown);
        v("countdownText", countdownText);
        v("captionText", captionText);
        v("closeButton", closeButton);
        v("watchingCaption", watchingCaption);
        v("watchedCaption", watchedCaption);
    }

    // Set by the provider: the countdown ran out; the ad was closed (watched or not).
    std::function<void()> onWatched;
    std::function<void()> onClosed;
    bool showsCaption = false;  // rewarded ads say what watching earns

    void Start() override;
    void Update() override;
    void OnPointerClick(PointerEventData& eventData) override;

    bool watched() const { return watched_; }
    // Closes the ad now; later calls do nothing.
    void Close();

private:
    void Show();
    float remaining_ = 0;
    bool watched_ = false;
    bool closed_ = false;
};

}  // namespace platform
