#pragma once
#include <string>
#include <vector>

#include "game/flow/enums.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace game {

class ShopItemData;

// Dresses a character in a skin: the body material on the living model and the corpse, and
// the skin's head piece. Crewmates carry one for its colour alone.
class SkinController : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Renderer>> meshRendererMains;
    std::vector<platform::Ref<platform::Renderer>> meshRendererMainsMinusOne;
    std::vector<platform::Ref<platform::Renderer>> meshRendererBackpacks;
    std::vector<platform::Ref<platform::Renderer>> meshRendererCorpses;
    std::vector<platform::Ref<platform::Renderer>> meshRendererCorpseBackpacks;
    // Head pieces by skin item ID; entries may be empty.
    std::vector<platform::Ref<platform::GameObject>> headSets;
    game::Skin skin = game::Skin::Red;
    std::vector<platform::Ref<platform::Material>> skinMaterials;
    std::string originName;
    bool refresh = false;  // edit-time request
    platform::Ref<platform::Material> bloodMaterial;
    platform::Ref<platform::Material> boneMaterial;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("meshRendererMains", meshRendererMains);
        v("meshRendererMainsMinusOne", meshRendererMainsMinusOne);
        v("meshRendererBackpacks", meshRendererBackpacks);
        v("meshRendererCorpses", meshRendererCorpses);
        v("meshRendererCorpseBackpacks", meshRendererCorpseBackpacks);
        v("headSets", headSets);
        v("skin", skin);
        v("skinMaterials", skinMaterials);
        v("originName", originName);
        v("refresh", refresh);
        v("bloodMaterial", bloodMaterial);
        v("boneMaterial", boneMaterial);
    }

    void SetData(const ShopItemData& data);
    int GetSkinID() const { return static_cast<int>(skin); }
    // The editor's material refresh; the running game has no editor, so it does nothing here.
    void Refresh() { refresh = true; }
};

}  // namespace game
