#pragma once
#include <functional>
#include <vector>

#include "game/economy/shop_item_data.h"
#include "game/ui/pause_ui.h"
#include "game/ui/pop_up.h"
#include "game/ui/ui_level_progress.h"
#include "game/ui/ui_toggle_sprite_swap.h"
#include "game/ui/unlock_progress.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

class Shop;

// The one screen controller of the game scene: home screen, in-game overlay, result screen,
// the cover between levels, coin counter, shop badge, tutorial hints and the sound and haptic
// toggles. It keeps no
// state machine: the stage flow calls it at each step of a level, and the scene binds the
// button handlers.
class GameUIController : public platform::Behaviour {
public:
    static GameUIController* Instance() { return instance.get(); }

    platform::Ref<platform::CanvasGroup> content;
    platform::Ref<platform::Image> touchPad;
    platform::Ref<platform::Image> cover;
    platform::Ref<platform::GameObject> moveTut;
    platform::Ref<platform::GameObject> tapTut;
    platform::Ref<platform::CanvasGroup> homeUI;
    platform::Ref<platform::CanvasGroup> ingameUI;
    platform::Ref<UILevelProgress> levelFillProgress;
    std::vector<platform::Ref<platform::Text>> txtProgress;
    platform::Ref<UIToggleSpriteSwap> tgSfx;
    platform::Ref<UIToggleSpriteSwap> tgHaptic;
    platform::Ref<platform::Text> txtCoin;
    platform::Ref<platform::CanvasGroup> resultCanvas;
    platform::Ref<platform::GameObject> lowCover;
    platform::Ref<platform::GameObject> coinField;
    platform::Ref<platform::GameObject> shopNoti;
    platform::Ref<platform::Text> txtLevel;
    platform::Ref<platform::GameObject> alarm;
    platform::Ref<platform::Image> alarmFill;
    platform::Ref<platform::Text> txtAlarmTime;      // seconds left, on the bar
    platform::Ref<platform::Image> alarmEdge;        // the red tint of the screen's edges
    platform::Ref<platform::GameObject> callerMark;  // a ring at the feet of the first caller
    float touchPadAlpha = 0;
    platform::Ref<Shop> shop;
    // Says why a purchase did not go through.
    platform::Ref<PopUp> purchaseFailed;
    platform::Ref<PauseUI> pause;
    platform::Ref<platform::CanvasGroup> hint;  // a one-time hint in play
    platform::Ref<platform::Text> txtHint;
    platform::Ref<platform::GameObject> newMechanic;  // "NEW: SAWS" on the home screen
    platform::Ref<platform::Text> txtNewMechanic;
    platform::Ref<UIToggleSpriteSwap> tgPauseSfx;
    platform::Ref<UIToggleSpriteSwap> tgPauseHaptic;
    // The result screen.
    platform::Ref<platform::Text> txtLevelComplete;
    platform::Ref<platform::Text> txtFailReason;  // why a failed level failed
    // The stars earned, in order: each one's "on" picture.
    std::vector<platform::Ref<platform::GameObject>> resultStars;
    platform::Ref<platform::Text> txtCoinCollected;
    platform::Ref<platform::Text> txtCoinCollectedX4;
    platform::Ref<platform::GameObject> resultBanner;
    platform::Ref<platform::GameObject> bannerResultCompleted;
    platform::Ref<platform::GameObject> bannerResultFailed;
    platform::Ref<platform::GameObject> lootField;
    platform::Ref<platform::GameObject> btnClaimX4;
    platform::Ref<platform::CanvasGroup> btnCoinLoseIt;
    platform::Ref<platform::GameObject> btnEndGameReplay;
    platform::Ref<platform::GameObject> btnSkip;
    platform::Ref<platform::GameObject> unlockItemCard;  // behind the picture, shown with it
    platform::Ref<platform::Image> unlockItemBg;
    platform::Ref<platform::Image> unlockItemAva;
    platform::Ref<platform::Text> txtUnlockProgress;
    platform::Ref<platform::CanvasGroup> newItemUnlock;
    platform::Ref<platform::Text> txtNewItemUnlock;
    platform::Ref<platform::GameObject> itemUnlockField;
    platform::Ref<platform::CanvasGroup> btnClaimItem;
    platform::Ref<platform::CanvasGroup> btnItemLoseIt;
    platform::Ref<platform::ParticleSystem> eUnlockItem;
    platform::Ref<platform::AudioClip> sfxReward;  // the x4 coins and an item reached
    std::vector<platform::Ref<platform::CanvasScaler>> canvasScalers;
    // The in-game overlay canvas; crewmates put their off-screen indicators under it.
    platform::Ref<platform::Canvas> Canvas;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("content", content);
        v("touchPad", touchPad);
        v("cover", cover);
        v("moveTut", moveTut);
        v("tapTut", tapTut);
        v("homeUI", homeUI);
        v("ingameUI", ingameUI);
        v("levelFillProgress", levelFillProgress);
        v("txtProgress", txtProgress);
        v("tgSfx", tgSfx);
        v("tgHaptic", tgHaptic);
        v("txtCoin", txtCoin);
        v("resultCanvas", resultCanvas);
        v("lowCover", lowCover);
        v("coinField", coinField);
        v("shopNoti", shopNoti);
        v("txtLevel", txtLevel);
        v("alarm", alarm);
        v("alarmFill", alarmFill);
        v("txtAlarmTime", txtAlarmTime);
        v("alarmEdge", alarmEdge);
        v("callerMark", callerMark);
        v("touchPadAlpha", touchPadAlpha);
        v("shop", shop);
        v("purchaseFailed", purchaseFailed);
        v("pause", pause);
        v("hint", hint);
        v("txtHint", txtHint);
        v("newMechanic", newMechanic);
        v("txtNewMechanic", txtNewMechanic);
        v("tgPauseSfx", tgPauseSfx);
        v("tgPauseHaptic", tgPauseHaptic);
        v("txtLevelComplete", txtLevelComplete);
        v("txtFailReason", txtFailReason);
        v("resultStars", resultStars);
        v("txtCoinCollected", txtCoinCollected);
        v("txtCoinCollectedX4", txtCoinCollectedX4);
        v("resultBanner", resultBanner);
        v("bannerResultCompleted", bannerResultCompleted);
        v("bannerResultFailed", bannerResultFailed);
        v("lootField", lootField);
        v("btnClaimX4", btnClaimX4);
        v("btnCoinLoseIt", btnCoinLoseIt);
        v("btnEndGameReplay", btnEndGameReplay);
        v("btnSkip", btnSkip);
        v("unlockItemCard", unlockItemCard);
        v("unlockItemBg", unlockItemBg);
        v("unlockItemAva", unlockItemAva);
        v("txtUnlockProgress", txtUnlockProgress);
        v("newItemUnlock", newItemUnlock);
        v("txtNewItemUnlock", txtNewItemUnlock);
        v("itemUnlockField", itemUnlockField);
        v("btnClaimItem", btnClaimItem);
        v("btnItemLoseIt", btnItemLoseIt);
        v("eUnlockItem", eUnlockItem);
        v("sfxReward", sfxReward);
        v("canvasScalers", canvasScalers);
        v("Canvas", Canvas);
    }

    void Awake() override;
    // The phone's back button closes the pop-up on top, else the shop, and is otherwise
    // ignored.
    void Update() override;
    void LateUpdate() override;  // the caller's mark follows its caller

    // True when the screen is narrower than the stage's fixed resolution.
    static bool IsUIMatchWidth();

    void ShowHomeUI(int level, std::function<void()> callback);
    // `level` is not shown in game.
    void ShowInGameUI(int level);
    void ShowTutAt(platform::Vector3 pos);
    void HideTut();
    void UpdateLevelProgress(int current, int total);
    // The alarm bar runs out in `duration` seconds and then calls back, unless hidden first.
    void ShowAlarm(float duration, std::function<void()> callback);
    void HideAlarm();
    // Marks the crewmate who raised the alarm until it dies or the alarm ends.
    void MarkCaller(platform::Transform* caller);
    void ClearCallerMark(const platform::Transform* caller);
    // The line a failed level's result screen gives as the reason; empty for none.
    void SetFailReason(const std::string& reason);
    void UpdateCoin(int previousValue, int value, float duration, std::function<void()> callback);
    void UpdateShopNoti();
    // Fades the cover in, then calls back (the caller reloads or resets the stage).
    void ShowNewLevelUI(std::function<void()> callback);
    void ShowRateUsPopup();
    // The result screen with the stars the in-game bar showed (`rating` is not shown) and, for
    // a failed level, the reason set last; `nextUnlockItem` may be none. Reaching the
    // offered item moves the track's pointer onto it (in memory; the caller saves).
    void ShowLevelComplete(int level, int coinCollected, int rating, bool isCompleted,
                           const ShopItemData* nextUnlockItem);
    // Counts the balance up to the stored one from three times `collectedAmount` below it (the
    // reward is already credited) over 1 s, then calls back.
    void ShowClaimX4Coin(int collectedAmount, std::function<void()> callback);
    void ShowShop();
    // The main content again, after the shop.
    void ShowContent();

    // Shows `text` for a few seconds the first time the hint `name` comes up, and saves it as
    // seen (a `hint` event); later calls do nothing.
    void ShowHint(const std::string& name, const std::string& text);
    // The first of the stage's mechanics (name, label) that the player has not yet met goes on
    // the home screen, saved as seen in the same way; none leaves it empty.
    void ShowNewMechanic(const std::vector<std::pair<std::string, std::string>>& mechanics);

    // The pause pop-up, in play only, its toggles showing the settings.
    void ShowPause();

    // Button handlers bound in the scene.
    void OnButtonSound(bool isOn);
    void OnButtonHaptic(bool isOn);
    void OnButtonNoAds();
    void OnNoAdsPurchaseSuccess();
    // The store's reason, in the purchase-failed pop-up.
    void ShowPurchaseFailed(const std::string& reason);
    void OnButtonRateUs();
    void OnButtonFacebook();
    void OnButtonRestorePurchase();
    // The pause pop-up's home button: the level starts again from its home screen.
    void OnButtonPauseHome();

    int alarmTweenID = 0;

private:
    static inline platform::Ref<GameUIController> instance;
    platform::Ref<platform::Transform> markedCaller;
    std::string failReason;
    int starsEarned = 0;  // as the in-game bar shows them; the result screen shows them again

    // The alarm's look when `share` of its `duration` has passed.
    void ShowAlarmMoment(float share, float duration);
    void PlayUnlockProgress(const UnlockProgress& progress);
    void PlayUnlockFlourish();
    // Where the tap hint floats to cover `target` as the main camera sees it.
    static platform::Vector3 TapHintPlace(platform::Vector3 target);
};

}  // namespace game
