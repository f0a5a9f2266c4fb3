#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

// One cell of the level list: reached levels show their picture and play button, later ones
// a locked mark and their caption.
class LevelItem : public platform::Behaviour {
public:
    platform::Ref<platform::Image> avatar;
    int Level = 0;
    platform::Ref<platform::GameObject> btnPlay;
    platform::Ref<platform::GameObject> unknownMark;
    platform::Ref<platform::Text> txtLevel;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("avatar", avatar);
        v("Level", Level);
        v("btnPlay", btnPlay);
        v("unknownMark", unknownMark);
        v("txtLevel", txtLevel);
    }

    void SetUp(int id);
    // Reached levels are not replayed from the list.
    void OnPlay() {}
};

}  // namespace game
