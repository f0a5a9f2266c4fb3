/*
 * Builds and runs the two-tab shop. SetUp clears both grids and fills them from the catalogue, one
 * cell per item, and each cell then draws its own state from the saved data. Coin changes go
 * through CollectCoin, which updates the display, the record and then the cells. Show only
 * refreshes cells that already exist, so SetUp has to run before there is anything to see.
 */
#include "game/ui/shop.h"

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/ui/game_ui_controller.h"
#include "game/ui/group_fade.h"
#include "game/ui/ui_base_interactive.h"
#include "game/ui/ui_helpers.h"
#include "platform/core/debug.h"
#include "platform/core/transform.h"
#include "platform/math/checked_cast.h"
#include "platform/tween/tween.h"

namespace game {

using namespace platform;

namespace {

// Upper bound for OnTabSelect; SetUp fills tabs 0 and 1 by literal index, so a third tab needs
// changes in both places.
constexpr int kTabCount = 2;

// Gives null both for an index outside the list and for an empty reference, so callers need one
// check for a scene that is not fully wired.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<size_t>(index)].get()
               : nullptr;
}

void ClearChildren(Transform* parent) {
    if (!parent) return;
    // Goes from the last child to the first, so a child leaving the parent would not shift the
    // ones still to be visited.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        child->SetActive(false);  // out of the grid's layout before the end of the frame
        Destroy(child);
    }
}

}  // namespace

void Shop::Start() {
    OnTabSelect(0);
}

void Shop::SetUp() {
    ClearChildren(At(grids, 0));
    ClearChildren(At(grids, 1));
    // The lists are emptied together with the grids; otherwise Refresh would go on walking cells
    // marked for destruction.
    listSkinItems.clear();
    listWeaponItems.clear();
    AssetController* assets = AssetController::Instance();
    DataController* data = DataController::Instance();
    if (assets) {
        // Without saved data, -1 stands for nothing equipped.
        Fill(0, assets->ListSkinItemData, data ? data->Data.SkinID : -1, listSkinItems);
        Fill(1, assets->ListWeaponItemData, data ? data->Data.WeaponID : -1, listWeaponItems);
    }
    // Stops a run still waiting from an earlier call, so the scrolls are not moved twice.
    StopCoroutine("CoReposition");
    StartCoroutine("CoReposition", CoReposition());
}

void Shop::Fill(int tab, const std::vector<ShopItemData>& items, int equippedID,
                std::vector<Ref<ShopItem>>& cells) {
    Transform* grid = At(grids, tab);
    if (!grid || !shopItemPrefab) {
        Debug::LogError("Shop has no grid or cell template for tab " + std::to_string(tab));
        return;
    }
    ScrollRect* scroll = At(scrolls, tab);
    for (const ShopItemData& item : items) {
        ShopItem* cell = Instantiate(shopItemPrefab.get(), grid);
        cell->gameObject()->SetActive(true);
        // Presses inside the list still scroll it.
        for (UIBaseInteractive* control :
             cell->gameObject()->GetComponentsInChildren<UIBaseInteractive>(true))
            control->draggableRoot = scroll;
        // SetUp has to come before OnSelect, which finds its item through the ID and type stored
        // here.
        cell->SetUp(item, this);
        // Selecting the equipped item makes it the tab's current cell. The cell is not in `cells`
        // yet, so the shop's Refresh inside OnSelect passes it by and it redraws itself.
        if (item.ID == equippedID) cell->OnSelect();
        cells.push_back(cell);
    }
}

Co Shop::CoReposition() {
    // Waits a frame so that cells destroyed by SetUp are gone before the scroll positions are
    // read.
    co_await NextFrame();
    for (const auto& scroll : scrolls) {
        // A copy for the tween to hold: it goes on for 0.4 s after this loop has ended, and the
        // scroll may vanish meanwhile.
        Ref<ScrollRect> target = scroll;
        if (!target) continue;
        Tween::Value<float>(gameObject(), target->verticalNormalizedPosition(), 1.0f, 0.4f,
                            [target](float v) {
                                if (ScrollRect* s = target.get())
                                    s->set_verticalNormalizedPosition(v);
                            });
    }
}

void Shop::Show() {
    shown = true;
    if (canvasGroup) {
        FadeGroup(canvasGroup.get(), 1, 0.02f);
        canvasGroup->blocksRaycasts = true;
    }
    // Coins, level or equipment may have changed since the cells were last drawn.
    Refresh();
    EmitScreen("shop");
}

void Shop::Hide() {
    shown = false;
    if (canvasGroup) {
        FadeGroup(canvasGroup.get(), 0, 0.02f);
        canvasGroup->blocksRaycasts = false;
    }
    if (GameUIController* ui = GameUIController::Instance()) ui->ShowContent();
}

void Shop::OnTabSelect(int index) {
    CanvasGroup* tab = At(tabCanvasGroups, index);
    GameObject* page = At(tabContents, index);
    // Everything is checked before anything changes, so a bad index leaves the current tab as it
    // was.
    if (index < 0 || index >= kTabCount || !tab || !page) {
        Debug::LogError("Shop has no tab " + std::to_string(index));
        return;
    }
    // The old tab is dimmed and hidden before the new one is lit. In this order, choosing the tab
    // that is already open leaves it lit and visible.
    if (currentTabCanvasGroup) currentTabCanvasGroup->alpha = 0.5f;
    tab->alpha = 1;
    currentTabCanvasGroup = tab;
    if (currentTabContent) currentTabContent->SetActive(false);
    page->SetActive(true);
    currentTabContent = page;
    StopCoroutine("CoReposition");
    StartCoroutine("CoReposition", CoReposition());
}

void Shop::Refresh() {
    for (const auto& cell : listSkinItems)
        if (cell) cell->Refresh();
    for (const auto& cell : listWeaponItems)
        if (cell) cell->Refresh();
}

void Shop::CollectCoin(int value, bool save) {
    DataController* data = DataController::Instance();
    int balance = data ? data->Data.Coin : 0;
    GameUIController* ui = GameUIController::Instance();
    // Uses the balance read before the change: with 500 coins and a value of -300, the display
    // counts from 500 to 200. Without saved data it counts from 0.
    if (ui) ui->UpdateCoin(balance, platform::SaturatingAdd(balance, value), 1, nullptr);
    if (data) {
        data->Data.Coin = platform::SaturatingAdd(data->Data.Coin, value);
        if (save) data->SaveData();
    }
    // Comes after the balance is written, so each cell judges what is affordable by the new
    // amount.
    Refresh();
    if (ui) ui->UpdateShopNoti();
}

void Shop::OnNotEnoughCoin() {
    Debug::LogError("Not enough coin");
}

// No store is attached to this build: a pack is only ever credited by a store's answer.
void Shop::OnCoinPackPurchase(int) {}

void Shop::OnCoinPackPurchaseSuccessful(CoinPackID pack) {
    int amount = CoinPackAmount(pack);
    // A pack with no positive amount credits nothing; otherwise the coins are saved at once, by
    // CollectCoin's default.
    if (amount > 0) CollectCoin(amount);
}

}  // namespace game
