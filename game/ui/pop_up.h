#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/ui/ui_button.h"
#include "game/ui/ui_event.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

// A modal panel over a dimmed background that pops in and out.
class PopUp : public platform::Behaviour {
public:
    platform::Ref<platform::Image> bg;
    platform::Ref<platform::CanvasGroup> content;
    platform::Ref<platform::Text> txtContent;
    platform::Ref<UIButton> callButton;
    platform::Ref<UIButton> yesButton;
    UIVoidEvent onShown;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("bg", bg);
        v("content", content);
        v("txtContent", txtContent);
        v("callButton", callButton);
        v("yesButton", yesButton);
        v("onShown", onShown);
    }

    virtual void Show();
    virtual void Hide();
    void SetContent(const std::string& text);
    void SetCallback(std::function<void()> callback);
    // Runs the stored confirm action once.
    void OnCallback();

    // The phone's back button: hides the pop-up shown last that is still up and says so; false
    // when none is up.
    static bool CloseLatest();

private:
    // Takes this pop-up (and any destroyed one) off the list of those shown.
    void ForgetShown();
    std::function<void()> onYesCallback;
    // Pop-ups shown and not yet hidden, in the order they were shown.
    static inline std::vector<platform::Ref<PopUp>> shown;
};

}  // namespace game
