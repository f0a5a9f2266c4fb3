// The result screen of GameUIController: the outcome, the coins and their ×4 reward, and the
// progress toward the next item of the level-unlock track.
#include <algorithm>
#include <cctype>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/ui/game_ui_controller.h"
#include "game/ui/group_fade.h"
#include "game/ui/ui_helpers.h"
#include "game/ui/ui_services.h"
#include "game/ui/unlock_progress.h"
#include "platform/core/enum_names.h"
#include "platform/core/transform.h"
#include "platform/math/checked_cast.h"
#include "platform/tween/tween.h"

namespace game {

using namespace platform;

namespace {

// The required level of the last item of the track the player has reached, 0 for none.
int PreviousLimit(const GameData& data) {
    // An index outside the list, such as one below zero before the first unlock or one past its
    // end, gives 0, so progress is then measured from level 0. The range check comes before the
    // cast to size_t, which would turn a negative index into a huge one.
    AssetController* assets = AssetController::Instance();
    int index = data.LastUnlockItemByLevel;
    if (!assets || index < 0 || index >= static_cast<int>(assets->ListItemsToUnlock.size()))
        return 0;
    return assets->ListItemsToUnlock[static_cast<size_t>(index)]->LevelLimit;
}

// Upper-cases the whole caption after joining it, so the enum's own spelling does not matter: "new
// Weapon unlocked!" becomes "NEW WEAPON UNLOCKED!".
std::string UnlockCaption(ItemType type) {
    std::string caption = "new " + std::string(EnumToString(type)) + " unlocked!";
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(caption.begin(), caption.end(), caption.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return caption;
}

// Keeps the picture's fill and the percentage on the same share; either widget may be missing from
// the scene.
void ShowProgress(Image* ava, Text* percent, float share) {
    if (ava) ava->set_fillAmount(share);
    if (percent) percent->text = PercentText(share);
}

// Logs where the progress ends, not the value the tween is showing at the moment. A null pointer
// still writes the unlock_progress key, with a JSON null, so the event has the same fields for
// every result.
void EmitResult(bool completed, int coins, const UnlockProgress* progress) {
    nlohmann::ordered_json fields{{"completed", completed}, {"coins", coins}};
    fields["unlock_progress"] =
        progress ? nlohmann::ordered_json(Percent(progress->to)) : nlohmann::ordered_json(nullptr);
    EventLog::Emit("result", fields);
}

}  // namespace

// Runs the screen change common to both outcomes first, then splits: a failure offers replay and
// skip and returns, a completion goes on to loot and unlock progress. The third argument is
// ignored, and a null nextUnlockItem means there is no item to show.
void GameUIController::ShowLevelComplete(int level, int coinCollected, int, bool isCompleted,
                                         const ShopItemData* nextUnlockItem) {
    if (Canvas) Canvas->gameObject()->SetActive(false);
    if (txtLevelComplete)
        txtLevelComplete->text = "LEVEL " + std::to_string(level) + "\n<size=80>" +
                                 (isCompleted ? "COMPLETED" : "FAILED") + "</size>";
    // With starsEarned at 2, the stars at index 0 and 1 are shown and the later ones hidden, which
    // also clears what an earlier result left on.
    for (size_t i = 0; i < resultStars.size(); ++i)
        SetActive(resultStars[i].get(), static_cast<int>(i) < starsEarned);
    if (txtFailReason) txtFailReason->text = failReason;
    SetObjectActive(txtFailReason.get(), !isCompleted && !failReason.empty());
    if (txtCoinCollected) txtCoinCollected->text = std::to_string(coinCollected);
    // Multiplies with saturation, so a very large haul stops at the limit instead of overflowing.
    if (txtCoinCollectedX4)
        txtCoinCollectedX4->text = std::to_string(SaturatingMul(4, coinCollected));

    if (GameObject* banner = resultBanner.get()) {
        // Flattened to zero height first, so that the tween has something to open: the banner
        // unfolds vertically in 0.2 s.
        banner->transform()->set_localScale({1, 0, 1});
        Tween::ScaleY(banner, 1, 0.2f).SetEase(Ease::OutQuad);
    }
    SetActive(bannerResultCompleted.get(), isCompleted);
    SetActive(bannerResultFailed.get(), !isCompleted);
    // Input leaves the in-game UI at once, not at the end of its 0.2 s fade, so a tap during the
    // fade cannot reach it.
    SetBlocksInput(ingameUI.get(), false);
    FadeGroup(resultCanvas.get(), 1, 0.2f);
    FadeGroup(ingameUI.get(), 0, 0.2f);

    SetBlocksInput(resultCanvas.get(), true);
    SetBlocksInput(content.get(), true);
    // Both item buttons start without input, whatever the last result left; they get it back
    // further down only when an item has been reached.
    SetBlocksInput(btnClaimItem.get(), false);
    SetBlocksInput(btnItemLoseIt.get(), false);
    if (btnItemLoseIt) btnItemLoseIt->alpha = 0;
    FadeImage(touchPad.get(), touchPadAlpha, 0.4f);
    EmitScreen("result");

    // Leaves before the unlock track is touched: a failed level neither shows progress nor
    // advances the track.
    if (!isCompleted) {
        SetActive(btnEndGameReplay.get(), true);
        SetActive(btnSkip.get(), true);
        EmitResult(false, coinCollected, nullptr);
        return;
    }
    SetActive(lootField.get(), coinCollected > 0);
    SetReceivesTouches(touchPad.get(), true);
    bool itemReached = false;
    std::optional<UnlockProgress> progress;
    // Without saved data or a next item, `progress` stays empty and the result is logged with a
    // null progress.
    if (DataController* data = DataController::Instance(); data && nextUnlockItem) {
        if (unlockItemBg) unlockItemBg->sprite = nextUnlockItem->AvatarSpriteLock;
        if (unlockItemAva) unlockItemAva->sprite = nextUnlockItem->AvatarSprite;
        // Has to be computed before LastUnlockItemByLevel moves on below; afterwards PreviousLimit
        // would return the limit of the very item being unlocked.
        progress = ComputeUnlockProgress(data->Data.Level, PreviousLimit(data->Data),
                                         nextUnlockItem->LevelLimit);
        itemReached = progress->Reached();
        PlayUnlockProgress(*progress);
        if (itemReached) {
            if (txtNewItemUnlock) txtNewItemUnlock->text = UnlockCaption(nextUnlockItem->Type);
            SetActive(itemUnlockField.get(), true);
            // Moves the track on by one item, so the next call to PreviousLimit starts from the
            // level limit of the item just reached.
            data->Data.LastUnlockItemByLevel += 1;
            SetBlocksInput(btnClaimItem.get(), true);
            // The callback holds its own reference to the button's group and does not touch the
            // controller when it runs, over three seconds later.
            Ref<CanvasGroup> loseIt = btnItemLoseIt;
            // The way to refuse the item appears late: after 3 s it fades in to 0.6 over 0.5 s,
            // and it takes input only once that fade completes, about 3.5 s in.
            FadeGroup(btnItemLoseIt.get(), 0.6f, 0.5f).SetDelay(3).SetOnComplete([loseIt] {
                SetBlocksInput(loseIt.get(), true);
            });
            // Overrides the loot field that was switched on above for a positive coin count: a
            // reached item takes its place.
            SetActive(lootField.get(), false);
        }
    }
    SetObjectActive(unlockItemBg.get(), nextUnlockItem != nullptr);
    SetActive(unlockItemCard.get(), nextUnlockItem != nullptr);
    // Moving on without a reward: shown whenever no item waits to be claimed, so a level
    // that earned no coins can be left too.
    SetObjectActive(btnCoinLoseIt.get(), !itemReached);
    EmitResult(true, coinCollected, progress ? &*progress : nullptr);
}

// Only stores the text. ShowLevelComplete copies it to the screen once, so the reason has to be
// set before that call.
void GameUIController::SetFailReason(const std::string& reason) {
    failReason = reason;
}

// Animates the card from the old share to the new one and starts the flourish at the end if the
// item was reached. The tween callbacks hold a Ref and check it, since the controller may be gone
// by the time they run.
void GameUIController::PlayUnlockProgress(const UnlockProgress& progress) {
    // Draws the starting share now, because the tween waits 0.5 s and the card would show its
    // previous fill until then.
    ShowProgress(unlockItemAva.get(), txtUnlockProgress.get(), progress.from);
    Ref<GameUIController> self = this;
    Tween::Value<float>(gameObject(), progress.from, progress.to, 0.5f,
                        [self](float v) {
                            if (GameUIController* ui = self.get())
                                ShowProgress(ui->unlockItemAva.get(), ui->txtUnlockProgress.get(),
                                             v);
                        })
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetOnComplete([self, reached = progress.Reached()] {
            // Runs about a second after the start, 0.5 s of delay plus 0.5 s of filling. `reached`
            // was captured by value, so the decision does not depend on the progress object still
            // existing.
            if (GameUIController* ui = self.get(); ui && reached) ui->PlayUnlockFlourish();
        });
}

// Pops the item's background, swaps the percentage for the unlock effect and sound, and reveals
// the new-item group.
void GameUIController::PlayUnlockFlourish() {
    if (GameObject* bg = unlockItemBg ? unlockItemBg->gameObject() : nullptr) {
        // The resting scale is read before the first change and carried into the callback, so the
        // pop ends where it began: a rest of 1 jumps to 1.1, grows to 1.2 in 0.2 s and returns to
        // 1 in 0.3 s.
        Vector3 rest = bg->transform()->localScale();
        bg->transform()->set_localScale(rest * 1.1f);
        Ref<GameObject> target = bg;
        Tween::Scale(bg, rest * 1.2f, 0.2f).SetOnComplete([target, rest] {
            if (GameObject* g = target.get()) Tween::Scale(g, rest, 0.3f);
        });
    }
    SetObjectActive(txtUnlockProgress.get(), false);
    if (eUnlockItem) eUnlockItem->Play();
    UiServices::PlaySound(sfxReward.get());
    if (newItemUnlock) newItemUnlock->alpha = 1;
}

void GameUIController::ShowClaimX4Coin(int collectedAmount, std::function<void()> callback) {
    // Both ways of leaving the coins are hidden first, so neither can be tapped while the count
    // runs.
    SetActive(btnClaimX4.get(), false);
    SetObjectActive(btnCoinLoseIt.get(), false);
    UiServices::PlaySound(sfxReward.get());
    // The reward was credited and saved when it was earned, behind its ad: the count runs up
    // to the stored balance from where it stood before.
    int balance = UiServices::SavedCoins().value_or(0);
    // Takes off three shares, not four, as the plain coins are already part of the earlier
    // balance. With 50 collected and 230 stored, the count runs from 80 to 230. A negative amount
    // counts as 0, and the start never falls below 0.
    int before =
        std::max(0, SaturatingAdd(balance, -SaturatingMul(3, std::max(collectedAmount, 0))));
    UpdateCoin(before, balance, 1, std::move(callback));
}

}  // namespace game
