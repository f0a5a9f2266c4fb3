#include "game/ui/game_ui_controller.h"

#include "game/flow/global_controller.h"
#include "game/ui/count_up.h"
#include "game/ui/group_fade.h"
#include "game/ui/pop_up.h"
#include "game/ui/shop.h"
#include "game/ui/ui_helpers.h"
#include "game/ui/ui_services.h"
#include "platform/core/event_log.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/tween/tweens.h"

namespace game {

using namespace platform;

void GameUIController::Update() {
    // SDL gives Android's back button as AC_BACK, which the input reads as Escape. A pop-up
    // sits above the shop, so it goes first (the pause pop-up among them: back resumes);
    // in play the key pauses.
    if (!Input::GetKeyDown(KeyCode::Escape) || PopUp::CloseLatest()) return;
    Shop* screen = shop.get();
    if (screen && screen->IsShown()) {
        EventLog::Emit("back", {{"closed", "shop"}});
        screen->Hide();
        return;
    }
    ShowPause();
}

void GameUIController::ShowPause() {
    PauseUI* popUp = pause.get();
    if (!popUp || !UiServices::InPlay()) return;
    if (tgPauseSfx) tgPauseSfx->set_IsOn(GlobalController::IsSoundOn);
    if (tgPauseHaptic) tgPauseHaptic->set_IsOn(GlobalController::IsHapticOn);
    popUp->Show();
}

void GameUIController::OnButtonPauseHome() {
    UiServices::RestartLevel();
    if (PauseUI* popUp = pause.get()) popUp->Hide();
}

void GameUIController::Awake() {
    instance = this;
    float match = IsUIMatchWidth() ? 0.0f : 1.0f;
    for (auto& scaler : canvasScalers)
        if (CanvasScaler* s = scaler.get()) s->matchWidthOrHeight = match;
}

bool GameUIController::IsUIMatchWidth() {
    float ratio = GlobalController::ScreenRatio;
    // Nobody has measured the screen yet: measure it here rather than read a ratio of 0.
    if (ratio <= 0)
        ratio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    Vector2 fixed = GlobalController::FixedStageResolution;
    return ratio < fixed.x / fixed.y;
}

void GameUIController::ShowHomeUI(int level, std::function<void()> callback) {
    std::string caption = "LEVEL " + std::to_string(level);
    for (auto& text : txtProgress)
        if (Text* t = text.get()) t->text = caption;
    if (txtLevel) txtLevel->text = caption;
    SetBlocksInput(resultCanvas.get(), false);
    SetActive(lowCover.get(), true);

    FadeImage(touchPad.get(), touchPadAlpha, 0.4f);
    Ref<GameUIController> self = this;
    auto coverGone = [self, callback = std::move(callback)] {
        GameUIController* ui = self.get();
        if (!ui) return;
        if (ui->cover) ui->cover->gameObject()->SetActive(false);
        FadeGroup(ui->homeUI.get(), 1, 0.2f);
        SetBlocksInput(ui->content.get(), true);
        SetReceivesTouches(ui->touchPad.get(), true);
        SetBlocksInput(ui->homeUI.get(), true);
        EmitScreen("home");  // from here on the player can start
        if (callback) callback();
    };
    if (cover) {
        FadeImage(cover.get(), 0, 0.4f).SetOnComplete(coverGone);
    } else {
        coverGone();
    }

    SetActive(coinField.get(), true);
    if (tgSfx) tgSfx->set_IsOn(GlobalController::IsSoundOn);
    if (tgHaptic) tgHaptic->set_IsOn(GlobalController::IsHapticOn);
    if (std::optional<int> coins = UiServices::SavedCoins()) UpdateCoin(*coins, *coins, 1, nullptr);
    UpdateShopNoti();
}

void GameUIController::ShowInGameUI(int) {
    SetActive(lowCover.get(), false);
    SetBlocksInput(resultCanvas.get(), false);
    starsEarned = 0;
    if (levelFillProgress) levelFillProgress->SetProgress(0, 0, 0);
    FadeImage(touchPad.get(), 0, 0.2f);
    FadeGroup(homeUI.get(), 0, 0.2f);
    Ref<GameUIController> self = this;
    auto shown = [self] {
        GameUIController* ui = self.get();
        if (!ui) return;
        SetBlocksInput(ui->homeUI.get(), false);
        // In both modes: its presses dismiss the tutorial and are the imposter's taps.
        SetReceivesTouches(ui->touchPad.get(), true);
        SetBlocksInput(ui->ingameUI.get(), true);
        if (ui->Canvas) ui->Canvas->gameObject()->SetActive(true);
    };
    if (ingameUI) {
        FadeGroup(ingameUI.get(), 1, 0.2f).SetOnComplete(shown);
    } else {
        shown();
    }
    EmitScreen("in_game");
}

void GameUIController::ShowTutAt(Vector3 pos) {
    if (UiServices::IsUsingJoystick()) {
        SetActive(moveTut.get(), true);
        return;
    }
    if (Prefs::GetInt("TutFinish") != 0 || !tapTut) return;
    tapTut->SetActive(true);
    tapTut->transform()->set_position(TapHintPlace(pos));
}

// The hand floats 5 units above the ground, on the line from its target to the camera, so
// that it covers the target on the screen: straight up, a perspective view would show it
// a few units beside what it points at, and a tap on it would miss.
Vector3 GameUIController::TapHintPlace(Vector3 target) {
    constexpr float kLift = 5;
    const Camera* camera = Camera::main();
    const Vector3 eye = camera ? camera->transform()->position() : target;
    const float height = target.z - eye.z;  // the camera looks at the ground from -Z
    if (height <= kLift) return target - Vector3(0, 0, kLift);
    return target + (eye - target) * (kLift / height);
}

void GameUIController::HideTut() {
    SetActive(moveTut.get(), false);
    SetActive(tapTut.get(), false);
    Prefs::SetInt("TutFinish", 1);
}

void GameUIController::UpdateLevelProgress(int current, int total) {
    // A stage without goals shows an empty bar rather than a division by zero.
    float ratio = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    starsEarned = UiServices::ProgressStars(ratio);
    if (levelFillProgress) levelFillProgress->SetProgress(ratio, starsEarned, 0.2f);
}

void GameUIController::UpdateCoin(int previousValue, int value, float duration,
                                  std::function<void()> callback) {
    if (Text* counter = txtCoin.get()) {
        GameObject* go = counter->gameObject();
        Tweens::Cancel(go);
        Ref<GameObject> target = go;
        Tween::Scale(go, Vector3::one() * 1.5f, 0.05f)
            .SetEase(Ease::Linear)
            .SetOnComplete([target] {
                if (GameObject* g = target.get())
                    Tween::Scale(g, Vector3::one(), 0.25f).SetEase(Ease::Linear);
            });
    }
    // On this object, not the counter's, so a later pop does not stop the count.
    Tween count = CountUp(gameObject(), txtCoin.get(), static_cast<float>(previousValue),
                          static_cast<float>(value), duration);
    if (callback) count.SetOnComplete(std::move(callback));
}

void GameUIController::UpdateShopNoti() {
    SetActive(shopNoti.get(), UiServices::HasUnownedUnlockedItem());
}

void GameUIController::ShowNewLevelUI(std::function<void()> callback) {
    SetActive(coinField.get(), true);
    SetReceivesTouches(touchPad.get(), false);
    SetBlocksInput(content.get(), false);
    SetBlocksInput(resultCanvas.get(), false);
    FadeGroup(ingameUI.get(), 0, 0.2f);
    FadeGroup(resultCanvas.get(), 0, 0.2f);
    EmitScreen("cover");
    if (!cover) {
        if (callback) callback();
        return;
    }
    cover->gameObject()->SetActive(true);
    FadeImage(cover.get(), 1, 0.2f).SetOnComplete(std::move(callback));
}

void GameUIController::ShowRateUsPopup() {
    if (!GlobalController::IsRated) GlobalController::PlayTimes = 0;
}

void GameUIController::OnButtonSound(bool) {
    GlobalController::IsSoundOn = !GlobalController::IsSoundOn;
    UiServices::SetSoundOn(GlobalController::IsSoundOn);
    Prefs::SetInt("IsSoundOn", GlobalController::IsSoundOn ? 1 : 0);
}

void GameUIController::OnButtonHaptic(bool) {
    GlobalController::IsHapticOn = !GlobalController::IsHapticOn;
    Prefs::SetInt("IsVibrationOn", GlobalController::IsHapticOn ? 1 : 0);
}

void GameUIController::OnButtonNoAds() {
    Ref<GameUIController> self = this;
    // What was bought is kept even when the store answers after this screen has gone.
    UiServices::PurchaseNoAds([] { UiServices::SetNoAdsBought(); },
                              [self](const std::string& reason) {
                                  if (GameUIController* ui = self.get())
                                      ui->ShowPurchaseFailed(reason);
                              });
}

void GameUIController::ShowPurchaseFailed(const std::string& reason) {
    PopUp* popUp = purchaseFailed.get();
    if (!popUp) return;
    popUp->SetContent(reason);
    popUp->Show();
}

void GameUIController::OnNoAdsPurchaseSuccess() {
    UiServices::SetNoAdsBought();
}

void GameUIController::OnButtonRateUs() {
    UiServices::RateGame();
}

void GameUIController::OnButtonFacebook() {
    UiServices::LikePageFacebook();
}

void GameUIController::OnButtonRestorePurchase() {
    UiServices::RestorePurchase();
}

void GameUIController::ShowShop() {
    UiServices::LogClickShopCoin();
    SetReceivesTouches(touchPad.get(), false);
    if (Shop* screen = shop.get()) {
        screen->SetUp();
        screen->Show();
        // The new items are in front of the player now: the badge waits for the next unlock.
        UiServices::NoteUnlockedItemsSeen();
        UpdateShopNoti();
    }
    if (content) {
        content->alpha = 0;
        content->blocksRaycasts = false;
    }
    SetBlocksInput(resultCanvas.get(), false);
}

void GameUIController::ShowContent() {
    SetReceivesTouches(touchPad.get(), true);
    if (content) {
        content->alpha = 1;
        content->blocksRaycasts = true;
    }
    EmitScreen("home");  // the shop opens from the home screen only: the player is back there
}

}  // namespace game
