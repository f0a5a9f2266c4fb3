#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/scroll_rect.h"

namespace game {

// The scrolling level list; it opens at the top every time it is shown.
class LevelSelectorUI : public platform::Behaviour {
public:
    platform::Ref<platform::GameObject> grid;
    platform::Ref<platform::ScrollRect> scrollRect;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("grid", grid);
        v("scrollRect", scrollRect);
    }

    void OnEnable() override;

private:
    platform::Co CoScrollToTop();
};

}  // namespace game
