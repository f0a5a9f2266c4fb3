/*
 * Registers the UI component types under string names, along with the handlers that can be reached
 * by name, so a scene can refer to both without C++ symbols. RegisterGameUiTypes is the entry
 * point: it lists plain components directly and sends the pop-up classes through RegisterPopUp,
 * which adds the handlers they share. Each name is a literal separate from the C++ identifier, so
 * renaming a class or method leaves its registered name unchanged.
 */
#include "game/ui/game_ui_types.h"

#include "game/ui/game_over_ui.h"
#include "game/ui/game_ui_controller.h"
#include "game/ui/gradient_graphic.h"
#include "game/ui/interactive_text.h"
#include "game/ui/level_item.h"
#include "game/ui/level_selector_ui.h"
#include "game/ui/pause_ui.h"
#include "game/ui/pop_up.h"
#include "game/ui/shop.h"
#include "game/ui/shop_item.h"
#include "game/ui/storage_notice.h"
#include "game/ui/ui_button.h"
#include "game/ui/ui_event.h"
#include "game/ui/ui_level_progress.h"
#include "game/ui/ui_rate.h"
#include "game/ui/ui_toggle_sprite_swap.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/font.h"

namespace game {

using platform::RegisterComponent;
using platform::RegisterMethod;

namespace {

// T must be PopUp or derive from it, because PopUp's member pointers are registered for T. Show
// and Hide are virtual, so calling them through these pointers on a PauseUI runs PauseUI::Show,
// which also stops time; OnCallback is not virtual and stays PopUp's own.
template <class T>
void RegisterPopUp(const std::string& name) {
    RegisterComponent<T>(name);
    RegisterMethod<T>("Show", &PopUp::Show);
    RegisterMethod<T>("Hide", &PopUp::Hide);
    RegisterMethod<T>("OnCallback", &PopUp::OnCallback);
}

}  // namespace

void RegisterGameUiTypes() {
    RegisterComponent<InteractiveText>("InteractiveText");
    RegisterComponent<GradientGraphic>("GradientGraphic");

    RegisterComponent<GameUIController>("GameUIController");
    RegisterMethod<GameUIController>("HideTut", &GameUIController::HideTut);
    RegisterMethod<GameUIController>("ShowShop", &GameUIController::ShowShop);
    RegisterMethod<GameUIController>("ShowPause", &GameUIController::ShowPause);
    RegisterMethod<GameUIController>("OnButtonPauseHome", &GameUIController::OnButtonPauseHome);
    RegisterMethod<GameUIController>("OnButtonNoAds", &GameUIController::OnButtonNoAds);
    RegisterMethod<GameUIController>("OnButtonRateUs", &GameUIController::OnButtonRateUs);
    RegisterMethod<GameUIController>("OnButtonFacebook", &GameUIController::OnButtonFacebook);
    RegisterMethod<GameUIController>("OnButtonRestorePurchase",
                                     &GameUIController::OnButtonRestorePurchase);
    // These two handlers take a bool, unlike the ones above, which take no argument.
    RegisterBoolMethod<GameUIController>("OnButtonSound", &GameUIController::OnButtonSound);
    RegisterBoolMethod<GameUIController>("OnButtonHaptic", &GameUIController::OnButtonHaptic);

    RegisterComponent<UIButton>("UIButton");
    RegisterMethod<UIButton>("ResetState", &UIButton::ResetState);
    RegisterComponent<UIToggleSpriteSwap>("UIToggleSpriteSwap");
    RegisterMethod<UIToggleSpriteSwap>("Toggle", &UIToggleSpriteSwap::Toggle);

    RegisterPopUp<PopUp>("PopUp");
    RegisterPopUp<PauseUI>("PauseUI");
    RegisterPopUp<GameOverUI>("GameOverUI");
    RegisterPopUp<StorageNotice>("StorageNotice");
    // PopUp has an onShown event but no OnShown method, so the shared helper cannot register this
    // one.
    RegisterMethod<GameOverUI>("OnShown", &GameOverUI::OnShown);

    RegisterComponent<Shop>("Shop");
    RegisterMethod<Shop>("Hide", &Shop::Hide);
    RegisterMethod<Shop>("OnSkinTab", &Shop::OnSkinTab);
    RegisterMethod<Shop>("OnWeaponTab", &Shop::OnWeaponTab);
    RegisterComponent<ShopItem>("ShopItem");
    RegisterMethod<ShopItem>("OnSelect", &ShopItem::OnSelect);
    RegisterMethod<ShopItem>("OnUse", &ShopItem::OnUse);
    RegisterMethod<ShopItem>("OnPurchase", &ShopItem::OnPurchase);
    RegisterMethod<ShopItem>("WatchAds", &ShopItem::WatchAds);

    RegisterComponent<UILevelProgress>("UILevelProgress");
    RegisterComponent<UIRate>("UIRate");
    RegisterComponent<LevelSelectorUI>("LevelSelectorUI");
    RegisterComponent<LevelItem>("LevelItem");
    // OnPlay has an empty body, so an event bound to this name resolves but changes nothing.
    RegisterMethod<LevelItem>("OnPlay", &LevelItem::OnPlay);
}

}  // namespace game
