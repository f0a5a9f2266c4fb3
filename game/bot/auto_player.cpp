#include "game/bot/auto_player.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/characters/crew_mate.h"
#include "game/characters/imposter.h"
#include "game/flow/global_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/single_stage_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "game/input/touch_controller.h"
#include "game/stage_objects/laser_trap.h"
#include "game/stage_objects/loot_box.h"
#include "game/stage_objects/saw.h"
#include "game/stage_objects/trap.h"
#include "game/stage_objects/trap_switch.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr int kFinger = 0;
constexpr double kHomeDelay = 0.8;    // seconds the home screen shows before the bot taps
constexpr double kResultDelay = 1.5;  // the result screen's buttons fade in
constexpr double kReplanEvery = 0.5;
constexpr float kRaceShare = 0.8f;   // of the alarm's countdown a race may plan to take
constexpr double kPatience = 8;      // seconds without a kill before the bot takes its chances
constexpr float kThumbReach = 0.8f;  // of the pad's radius: a pull past its rim drags it along
constexpr double kStuckAfter = 1.5;  // seconds on one victim before walking through its spot
constexpr float kStuckNear = 1.2f;
constexpr float kStepBack = 2.2f;
constexpr double kDragStall = 0.4;  // seconds a drag may leave the imposter standing
constexpr float kDragStallDistance = 0.4f;
constexpr float kDragStart = 12;          // pixels: past the drag threshold, short of any reach
constexpr float kDropFrom = 1.5f;         // how near a manhole the thumb lets go to tap it
constexpr int kSilentDeathsFromMap = 20;  // as the crew: later templates make no death sound
// The controls that lead on, in the order the bot prefers them: an advertisement's close
// control, a notice's "OK" (a full storage's, shown over the result screen, takes its taps),
// the result screen's next-level and replay buttons, the rating pop-up's "later".
constexpr const char* kLeadOn[] = {"Close",         "BtnOk",           "BtnCoinLoseIt",
                                   "BtnItemLoseIt", "BtnEndGameReplay", "BtnLater"};
constexpr int kAttemptsBeforeSkip = 3;  // then the level is skipped, as a stuck player does

Vector2 Ground(Vector3 p) {
    return {p.x, p.y};
}

std::vector<const CrewMate*> LivingCrew(const SingleStageController& stage) {
    std::vector<const CrewMate*> crew;
    for (const auto& member : stage.CrewMates)
        if (const CrewMate* mate = member ? member->GetComponent<CrewMate>() : nullptr)
            if (!mate->IsDead()) crew.push_back(mate);
    return crew;
}

// A broken box stays in the stage, hidden, with its collider off: only an enabled collider
// means the blow can still break it.
std::vector<const platform::GameObject*> ClosedBoxes(const SingleStageController& stage) {
    std::vector<const platform::GameObject*> boxes;
    for (const auto& box : stage.LootBoxes) {
        const LootBox* loot = box ? box->GetComponent<LootBox>() : nullptr;
        if (loot && box->activeInHierarchy() && loot->col && loot->col->enabled())
            boxes.push_back(box.get());
    }
    return boxes;
}

// A setting of a trap read through its described fields (the ones its template sets), the
// way the template loader reaches them; `fallback` when it has none of that name and type.
template <class Value, class TrapKind>
Value Setting(const TrapKind& trap, std::string_view name, Value fallback = {}) {
    auto visit = [&](const char* field, auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Value>)
            if (field == name) fallback = value;
    };
    const_cast<TrapKind&>(trap).Fields(visit);  // the visit only reads
    return fallback;
}

const platform::Transform* Point(const Trap& trap, std::string_view name) {
    using TransformRef = platform::Ref<platform::Transform>;
    if (const auto* saw = dynamic_cast<const Saw*>(&trap))
        return Setting<TransformRef>(*saw, name).get();
    if (const auto* laser = dynamic_cast<const LaserTrap*>(&trap))
        return Setting<TransformRef>(*laser, name).get();
    return nullptr;
}

Ways::Hazard Around(const platform::Bounds& b, float grow) {
    return {{b.min().x - grow, b.min().y - grow}, {b.max().x + grow, b.max().y + grow}};
}

Ways::Hazard AlongSegment(Vector2 a, Vector2 b, Vector2 half) {
    return {{std::min(a.x, b.x) - half.x, std::min(a.y, b.y) - half.y},
            {std::max(a.x, b.x) + half.x, std::max(a.y, b.y) + half.y}};
}

// The ground boxes the imposter must keep out of, grown by its girth: the whole run of a saw
// that is on (its blade kills also while it rests between runs), the beam of a laser that is
// on, a camera's zone, and a switch whose traps are off (stepping on it again would turn them
// back on). A box the imposter already stands in is left out: the way out of it is open.
std::vector<Ways::Hazard> Hazards(const SingleStageController& stage, Vector2 imposter) {
    constexpr float kGirth = 0.6f;
    std::vector<Ways::Hazard> hazards;
    for (const auto& object : stage.Traps) {
        const Trap* trap = object ? object->GetComponent<Trap>() : nullptr;
        if (!trap || !trap->IsTurnedOn() || !object->activeInHierarchy()) continue;
        const Saw* saw = object->GetComponent<Saw>();
        const platform::Transform* a = Point(*trap, "pointA");
        const platform::Transform* b = Point(*trap, "pointB");
        const platform::Collider* blade =
            saw && saw->Blade() ? saw->Blade()->gameObject()->GetComponent<platform::Collider>()
                                : nullptr;
        const platform::Transform* base = Point(*trap, "basePoint");
        const platform::Transform* end = Point(*trap, "endPoint");
        if (a && b && blade) {
            Vector2 from = Ground(a->position()), to = Ground(b->position());
            // The blade's centre stops edgeSize short of each end.
            const float edge =
                std::min(Setting(*saw, "edgeSize", 1.5f), (to - from).magnitude() / 2);
            const Vector2 inset = (to - from).normalized() * edge;
            from = from + inset;
            to = to - inset;
            const platform::Bounds box = blade->bounds();
            const Vector2 half{(box.max().x - box.min().x) / 2 + kGirth,
                               (box.max().y - box.min().y) / 2 + kGirth};
            hazards.push_back(AlongSegment(from, to, half));
        } else if (base && end) {
            hazards.push_back(
                AlongSegment(Ground(base->position()), Ground(end->position()), {kGirth, kGirth}));
        } else {
            std::vector<platform::Collider*> colliders;
            object->GetComponentsInChildren(colliders);
            for (const platform::Collider* c : colliders)
                hazards.push_back(Around(c->bounds(), kGirth));
        }
    }
    for (const auto& object : stage.TrapSwitches) {
        const TrapSwitch* button = object ? object->GetComponent<TrapSwitch>() : nullptr;
        const platform::Collider* trigger =
            object ? object->GetComponent<platform::Collider>() : nullptr;
        if (button && trigger && !button->IsOn && object->activeInHierarchy())
            hazards.push_back(Around(trigger->bounds(), kGirth));
    }
    std::erase_if(hazards, [imposter](const Ways::Hazard& h) {
        return imposter.x > h.min.x && imposter.x < h.max.x && imposter.y > h.min.y &&
               imposter.y < h.max.y;
    });
    return hazards;
}

// A switch stored on whose traps are on, to step on first: it clears the way past them.
const platform::GameObject* SwitchToPress(const SingleStageController& stage) {
    for (const auto& object : stage.TrapSwitches) {
        const TrapSwitch* button = object ? object->GetComponent<TrapSwitch>() : nullptr;
        if (!button || !button->IsOn || !object->activeInHierarchy()) continue;
        for (const auto& trap : button->listTraps)
            if (trap && trap->IsTurnedOn()) return object.get();
    }
    return nullptr;
}

// How far the point lies outside the cone's detection sector; negative inside it.
float ConeMargin(const CrewMate& mate, Vector2 point) {
    const FieldOfView* fov = mate.fov.get();
    if (!fov || !fov->gameObject()->activeInHierarchy()) return 1e9f;
    const float reach = fov->viewRadius - fov->safeRange;
    const Vector2 origin = Ground(fov->transform()->position());
    const Vector3 f3 = fov->transform()->forward();
    const Vector2 facing = Vector2{f3.x, f3.y}.normalized();
    const Vector2 gap = point - origin;
    const float distance = gap.magnitude();
    const float half = fov->viewAngle * 0.5f * 3.14159265f / 180;
    const float angle =
        distance > 1e-4f ? std::acos(std::clamp(Vector2::Dot(gap / distance, facing), -1.0f, 1.0f))
                         : 0;
    if (angle < half) return distance - reach;
    // Outside the opening: the distance to the nearer edge of the sector.
    const float off = angle - half;
    if (off >= 3.14159265f / 2) return distance;
    const float along = distance * std::cos(off);
    const float aside = distance * std::sin(off);
    return along <= reach ? aside : std::hypot(along - reach, aside);
}

const CrewMate* NearestTo(Vector2 from, const std::vector<const CrewMate*>& crew) {
    const auto gap = [from](const CrewMate* mate) {
        return (Ground(mate->transform()->position()) - from).magnitude();
    };
    const auto nearest =
        std::min_element(crew.begin(), crew.end(),
                         [&](const CrewMate* a, const CrewMate* b) { return gap(a) < gap(b); });
    return nearest == crew.end() ? nullptr : *nearest;
}

// Those of the crew whose death, struck where they stand, no other of them would hear.
std::vector<const CrewMate*> Unheard(const std::vector<const CrewMate*>& crew) {
    constexpr float kMargin = 0.7f;  // the sound grows over a few frames; the crew walks on
    std::vector<const CrewMate*> alone;
    for (const CrewMate* victim : crew) {
        const float hearing = victim->fov ? victim->fov->viewRadius + kMargin : 0;
        const Vector2 at = Ground(victim->transform()->position());
        if (std::none_of(crew.begin(), crew.end(), [&](const CrewMate* other) {
                return other != victim &&
                       (Ground(other->transform()->position()) - at).magnitude() < hearing;
            }))
            alone.push_back(victim);
    }
    return alone;
}

// Where a thumb steers first on the way to the goal: the next corner of the walkable path, so
// that the imposter goes round crates and walls rather than into them.
Vector2 NextCorner(Vector2 from, Vector2 goal) {
    std::vector<Vector3> corners;
    if (!platform::NavMesh::CalculatePath({from.x, from.y, 0}, {goal.x, goal.y, 0}, corners))
        return goal;
    for (const Vector3& corner : corners)
        if ((Ground(corner) - from).magnitude() > 0.3f) return Ground(corner);
    return goal;
}

// The joystick's pad where the screen shows it: it appears once a drag begins, under the thumb.
std::optional<platform::Rect> ShownPad() {
    const TouchController* touch = TouchController::Instance();
    const platform::DynamicJoystick* stick = touch ? touch->joystick.get() : nullptr;
    const platform::RectTransform* pad = stick ? stick->background.get() : nullptr;
    if (!pad || !pad->gameObject()->activeInHierarchy()) return std::nullopt;
    return pad->GetScreenRect();
}

}  // namespace

void AutoPlayer::Finger() {
    if (fingerDown_ && !dragging_) Release();
}

void AutoPlayer::Tap(Vector2 screen) {
    Release();
    platform::Input::InjectPointerDown(kFinger, screen);
    fingerAt_ = screen;
    fingerDown_ = true;
}

bool AutoPlayer::TapWorld(Vector2 ground) {
    platform::Camera* camera = platform::Camera::main();
    if (!camera) return false;
    if (!hand_.Skill().Perfect()) {
        if (now_ < nextTapAt_) return false;
        nextTapAt_ = now_ + hand_.Reaction();
        ground = ground + hand_.TapError();
    }
    const Vector3 screen = camera->WorldToScreenPoint({ground.x, ground.y, 0});
    Tap({screen.x, screen.y});
    return true;
}

bool AutoPlayer::Resting() {
    if (hand_.Skill().Perfect()) return false;
    const StageController3D* flow = StageController3D::Instance();
    return flow && flow->CurrentStage == StageScreen::InGame && !flow->IsOver &&
           hand_.Resting(now_);
}

bool AutoPlayer::InSight(const CrewMate& mate) const {
    if (hand_.Skill().Perfect()) return true;
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return true;
    const Vector3 at = camera->WorldToScreenPoint(mate.transform()->position());
    return at.x >= 0 && at.y >= 0 && at.x <= platform::Screen::width() &&
           at.y <= platform::Screen::height();
}

void AutoPlayer::Steer(Vector2 ground) {
    steerGoal_ = ground;
    // A finger takes one change a frame: a press in the frame of a lift lands a frame late.
    if (dragging_ || fingerDown_ || liftedAt_ == now_) return;
    // The finger goes down this frame and drags from the next, as a thumb does.
    fingerAt_ = {platform::Screen::width() * 0.5f, platform::Screen::height() * 0.3f};
    platform::Input::InjectPointerDown(kFinger, fingerAt_);
    dragging_ = fingerDown_ = true;
    dragFrom_ = fingerAt_;
    dragCheckAt_ = Ground(level_ && !level_->Imposters.empty() && level_->Imposters[0]
                              ? level_->Imposters[0]->transform()->position()
                              : Vector3{});
    dragCheckTime_ = now_;
}

void AutoPlayer::Drag(double now) {
    if (!dragging_ || !steerGoal_ || !level_ || level_->Imposters.empty() || !level_->Imposters[0])
        return;
    const Vector2 at = Ground(level_->Imposters[0]->transform()->position());
    if ((*steerGoal_ - at).magnitude() < 0.2f) return Release();
    // A manhole on the way: walk to it, then let go and tap it (the next frame, as a finger
    // takes one change a frame).
    const std::optional<Vector2> hatch = ways_.HatchOnWay(at, *steerGoal_);
    if (hatch && (*hatch - at).magnitude() < kDropFrom) {
        dropInto_ = hatch;
        return Release();
    }
    const Vector2 next = hatch.value_or(*steerGoal_);
    Vector2 toward = NextCorner(at, ways_.Via(at, next).value_or(at)) - at;
    if (const float slip = hand_.AimError(now); slip != 0) {
        const float c = std::cos(slip), s = std::sin(slip);
        toward = {toward.x * c - toward.y * s, toward.x * s + toward.y * c};
    }
    // A drag that began before the pad took touches moves nothing: lift and press again.
    if (now - dragCheckTime_ > kDragStall) {
        const bool stalled = (at - dragCheckAt_).magnitude() < kDragStallDistance;
        dragCheckAt_ = at;
        dragCheckTime_ = now;
        if (stalled) return Release();
    }
    // The imposter walks on only while drag events come, so the thumb never rests: it sways
    // a pixel each frame, as a real one does.
    wobble_ = !wobble_;
    // The pad centres where the drag begins, so until it shows the thumb only slides past the
    // drag threshold; then it pulls from the pad's centre, wherever the pad came to be.
    if (const std::optional<platform::Rect> pad = ShownPad()) {
        const Vector2 centre{pad->x + pad->width * 0.5f, pad->y + pad->height * 0.5f};
        const float reach = pad->width * 0.5f * kThumbReach + (wobble_ ? 1.0f : 0.0f);
        fingerAt_ = centre + toward.normalized() * reach;
    } else {
        fingerAt_ = dragFrom_ + toward.normalized() * kDragStart;
    }
    platform::Input::InjectPointerMove(kFinger, fingerAt_);
}

void AutoPlayer::Release() {
    if (fingerDown_) {
        platform::Input::InjectPointerUp(kFinger, fingerAt_);
        liftedAt_ = now_;
    }
    fingerDown_ = dragging_ = false;
}

void AutoPlayer::StopSteering() {
    steerGoal_.reset();
    Release();
}

void AutoPlayer::Report(const std::string& plan, std::optional<float> closest) {
    nlohmann::ordered_json fields = {{"level", levelShown_}, {"plan", plan}, {"attempt", attempt_}};
    if (closest) fields["closest"] = std::round(*closest * 100) / 100;
    platform::EventLog::Emit("bot", fields);
}

void AutoPlayer::BeforeFrame(double frameTime) {
    now_ = frameTime;
    Finger();
    if (Resting()) return Release();
    Drag(frameTime);
    StageController3D* flow = StageController3D::Instance();
    LevelController* levels = LevelController::Instance();
    if (!flow) return;
    if (flow->CurrentStage == StageScreen::Complete) return OnResult(frameTime);
    resultSince_ = -1;
    SingleStageController* stage = levels ? levels->Level.get() : nullptr;
    if (!stage) return;
    WatchLevel(*stage);
    if (flow->CurrentStage == StageScreen::Home) return OnHome(frameTime);
    homeSince_ = -1;
    if (hand_.Skill().idle) return;  // Play was tapped: the waiting player waits
    // The control mode may change during play (the remote configuration arrives): let go of
    // the old mode's finger and plan afresh.
    const GlobalController* global = GlobalController::Instance();
    const bool joystick = global && global->IsUsingJoystick;
    if (joystick != joystick_) {
        joystick_ = joystick;
        StopSteering();
        nextPlan_ = 0;
    }
    Imposter* imposter = !stage->Imposters.empty() && stage->Imposters[0]
                             ? stage->Imposters[0]->GetComponent<Imposter>()
                             : nullptr;
    if (imposter) OnStage(frameTime, *stage, *imposter);
}

void AutoPlayer::WatchLevel(SingleStageController& stage) {
    if (level_.get() == &stage) return;
    level_ = &stage;
    StageController3D* flow = StageController3D::Instance();
    const int shown = flow->currentLevel;
    const int map = flow->GetCurrentMapIndex();
    attempt_ = ended_ && !lastWon_ && map == templateIndex_ ? attempt_ + 1 : 1;
    levelShown_ = shown;
    templateIndex_ = map;
    ended_ = false;
    killsSeen_ = 0;
    lastKillAt_ = -1;
    alarmSeen_ = false;
    closest_ = 1e9f;
    lastPlan_.clear();
    steerGoal_.reset();
    nextPlan_ = 0;
    Report("start");
}

void AutoPlayer::OnHome(double now) {
    if (homeSince_ < 0) homeSince_ = now;
    if (now - homeSince_ < kHomeDelay) return;
    homeSince_ = now + 1;  // once more a second later, should the first tap not take
    // An advertisement or a pop-up over the home screen is closed first.
    if (TapButton()) return;
    Tap(StartTapPoint());
}

// Where a finger starts play: on the imposter itself, so the tap asks for no walk, unless it
// stands in the home screen's bands of buttons; then the middle of the screen.
Vector2 AutoPlayer::StartTapPoint() const {
    const Vector2 middle{platform::Screen::width() * 0.5f, platform::Screen::height() * 0.5f};
    platform::Camera* camera = platform::Camera::main();
    if (!camera || !level_ || level_->Imposters.empty() || !level_->Imposters[0]) return middle;
    const Vector3 at = camera->WorldToScreenPoint(level_->Imposters[0]->transform()->position());
    const float h = static_cast<float>(platform::Screen::height());
    if (at.z <= 0 || at.y < h * 0.25f || at.y > h * 0.85f) return middle;
    return {at.x, at.y};
}

bool AutoPlayer::TapButton(const char* only) {
    std::vector<platform::RectTransform*> controls =
        platform::FindObjectsOfType<platform::RectTransform>();
    for (const char* name : kLeadOn)
        for (const platform::RectTransform* rect : controls) {
            if (rect->gameObject()->name != (only ? only : name)) continue;
            // A pop-up that is not up keeps its buttons, faded out and taking no presses.
            const platform::GroupState group = platform::CanvasGroup::StateOf(rect->gameObject());
            if (group.alpha <= 0 || !group.blocksRaycasts) continue;
            const platform::Rect box = rect->GetScreenRect();
            Tap({box.x + box.width * 0.5f, box.y + box.height * 0.5f});
            return true;
        }
    return false;
}

void AutoPlayer::OnResult(double now) {
    StopSteering();
    if (!ended_ && level_) {
        ended_ = true;
        StageController3D* flow = StageController3D::Instance();
        lastWon_ = flow && level_->TotalGoalsCount() > 0 && LivingCrew(*level_).empty();
        Report(lastWon_ ? "won" : "lost", closest_);
    }
    if (hand_.Skill().idle) return;
    if (resultSince_ < 0) resultSince_ = nextResultTap_ = now + kResultDelay;
    if (now < nextResultTap_) return;
    nextResultTap_ = now + 1;
    // A paid skip leaves its advertisement open over the result screen until it is closed.
    if (TapButton("Close")) return;
    if (!lastWon_ && attempt_ >= kAttemptsBeforeSkip && TapButton("BtnSkip")) return;
    TapButton();
}

void AutoPlayer::OnStage(double now, SingleStageController& stage, Imposter& imposter) {
    StageController3D* flow = StageController3D::Instance();
    if (flow->IsOver || imposter.IsDead()) return StopSteering();
    // Under the floor: nothing to steer, and the world has moved on when it comes up.
    if (imposter.IsTransporting()) {
        nextPlan_ = 0;
        return StopSteering();
    }
    MeasureCover(stage, imposter);
    // Manholes answer only a tap in joystick mode; in tap mode a tap walks onto them.
    ways_ = Ways(Hazards(stage, Ground(imposter.transform()->position())),
                 joystick_ ? HatchesOf(stage) : std::vector<Ways::Hatch>{}, Pace(imposter));
    if (dropInto_) return DropInto();
    Hunt(now, stage, imposter);
}

void AutoPlayer::MeasureCover(const SingleStageController& stage, const Imposter& imposter) {
    const Vector2 at = Ground(imposter.transform()->position());
    for (const CrewMate* mate : LivingCrew(stage))
        if (!mate->IsScared()) closest_ = std::min(closest_, ConeMargin(*mate, at));
}

void AutoPlayer::Hunt(double now, SingleStageController& stage, Imposter& imposter) {
    StageController3D* flow = StageController3D::Instance();
    const std::vector<const CrewMate*> living = LivingCrew(stage);
    if (living.empty()) {
        OpenBoxes(now, stage, imposter);
        return;
    }
    if (PressSwitch(stage, imposter)) return;
    const int kills = static_cast<int>(stage.CrewMates.size() - living.size());
    // The world departed from the plan: someone died, or the alarm went off. A less skilled
    // player answers a reaction time later.
    bool changed = kills != killsSeen_ || flow->AlarmOn != alarmSeen_;
    if (kills != killsSeen_ || lastKillAt_ < 0) lastKillAt_ = now;
    killsSeen_ = kills;
    alarmSeen_ = flow->AlarmOn;
    if (changed && !hand_.Skill().Perfect()) {
        reactAt_ = now + hand_.Reaction();
        changed = false;
    }
    if (reactAt_ >= 0 && now >= reactAt_) {
        reactAt_ = -1;
        changed = true;
    }
    if (!changed && now < nextPlan_) {
        if (!dragging_ && steerGoal_) Steer(*steerGoal_);
        return;
    }
    nextPlan_ = now + kReplanEvery;
    const Vector2 from = Ground(imposter.transform()->position());
    std::vector<CrewForecast> crew;
    bool livingInSight = false;
    for (const auto& member : stage.CrewMates)
        if (const CrewMate* mate = member ? member->GetComponent<CrewMate>() : nullptr)
            if (InSight(*mate)) {
                crew.emplace_back(*mate, KillPlanner::kHorizon);
                livingInSight |= !mate->IsDead();
            }
    // Nobody on screen: the off-screen markers point the way to the nearest.
    if (!livingInSight) {
        if (lastPlan_ != "seek") Report(lastPlan_ = "seek");
        return Chase(now, imposter, *NearestTo(from, living));
    }
    KillPlanner::Imposter me{from, Pace(imposter), 2};
    if (WeaponController* weapon = imposter.Weapon()) me.reach = weapon->Range;
    const bool heard = flow->GetCurrentMapIndex() < kSilentDeathsFromMap;
    const double waited = now - lastKillAt_;
    if (flow->AlarmOn || waited > kPatience) {
        // No plan can hide a running alarm: the quickest order that kills them all races it.
        // Out of patience, the bot starts such a race only when it can win it, and at last
        // strikes the nearest, rather one whose death nobody stands near enough to hear.
        KillPlanner::Plan race = KillPlanner(crew, me, heard, ways_, true).Best();
        const bool winnable = race.complete && race.steps.back().time - race.steps.front().time <
                                                   flow->alarmDuration * kRaceShare;
        const std::string mode = flow->AlarmOn ? "alarm" : "impatient";
        if ((flow->AlarmOn || winnable) && !race.steps.empty()) {
            if (lastPlan_ != mode) Report(lastPlan_ = mode);
            return Chase(now, imposter, *race.steps.front().victim);
        }
        if (flow->AlarmOn || waited > kPatience * 2) {
            const CrewMate* quiet =
                heard && !flow->AlarmOn ? NearestTo(from, Unheard(living)) : nullptr;
            if (lastPlan_ != mode) Report(lastPlan_ = mode);
            return Chase(now, imposter, quiet ? *quiet : *NearestTo(from, living));
        }
    }
    KillPlanner planner(std::move(crew), me, heard, ways_);
    KillPlanner::Plan plan = planner.Best();
    const std::string text = plan.Describe();
    if (text != lastPlan_) {
        Report(lastPlan_ = text);
        if (hand_.Doubts(now)) return Release();
    }
    if (plan.steps.empty() || plan.waitBefore > kReplanEvery)
        return Hold(imposter, planner.Retreat());
    Chase(now, imposter, *plan.steps.front().victim);
}

void AutoPlayer::Chase(double now, Imposter& imposter, const CrewMate& victim) {
    const Vector2 at = Ground(victim.transform()->position());
    const Vector2 from = Ground(imposter.transform()->position());
    if (chased_.get() != &victim) {
        chased_ = const_cast<CrewMate*>(&victim);
        chaseSince_ = now;
    }
    // Caught up but not facing it (the blow needs the victim straight ahead): step back, so
    // that the next approach comes at it face on.
    const Vector2 away = at - from;
    const bool stuck = now - chaseSince_ > kStuckAfter && away.magnitude() < kStuckNear;
    if (stuck) chaseSince_ = now + kReplanEvery;
    const Vector2 back = away.magnitude() > 0.1f ? away.normalized() * -1.0f : Vector2{0, 1};
    const Vector2 goal = stuck ? at + back * kStepBack : at;
    const GlobalController* global = GlobalController::Instance();
    // A thumb aims a little past the victim, so the imposter still faces it when it arrives.
    if (global && global->IsUsingJoystick)
        return Steer(stuck ? goal : at + (away.magnitude() > 0.1f ? away.normalized() : back));
    // A tapped crewmate is chased straight; round a trap the bot taps the corner to pass.
    const Vector2 via = ways_.Via(from, goal).value_or(from);
    if (via != goal) {
        TapWorld(via);
        return;
    }
    if (imposter.TapTarget() == &victim && !stuck) return;
    TapWorld(goal);
}

bool AutoPlayer::PressSwitch(const SingleStageController& stage, Imposter& imposter) {
    const platform::GameObject* button = SwitchToPress(stage);
    if (!button) return false;
    const Vector2 from = Ground(imposter.transform()->position());
    const Vector2 at = Ground(button->transform()->position());
    const std::optional<Vector2> via = ways_.Via(from, at);
    if (!via) return false;
    if (lastPlan_ != "switch") Report(lastPlan_ = "switch");
    const GlobalController* global = GlobalController::Instance();
    if (global && global->IsUsingJoystick) {
        Steer(at);
    } else if (!imposter.TapTarget() || *via != at) {
        TapWorld(*via);
    }
    return true;
}

bool AutoPlayer::OpenBoxes(double now, SingleStageController& stage, Imposter& imposter) {
    const Vector2 from = Ground(imposter.transform()->position());
    const platform::GameObject* nearest = nullptr;
    for (const platform::GameObject* box : ClosedBoxes(stage)) {
        const Vector2 at = Ground(box->transform()->position());
        if (!ways_.Via(from, at)) continue;
        if (!nearest ||
            (at - from).magnitude() < (Ground(nearest->transform()->position()) - from).magnitude())
            nearest = box;
    }
    if (!nearest) {
        StopSteering();
        return false;
    }
    if (lastPlan_ != "box") Report(lastPlan_ = "box");
    // The blow breaks a box straight ahead, as it strikes a crewmate: walk through its spot.
    const Vector2 at = Ground(nearest->transform()->position());
    const Vector2 gap = at - from;
    const Vector2 through = gap.magnitude() > 0.1f ? at + gap.normalized() : at;
    const GlobalController* global = GlobalController::Instance();
    if (global && global->IsUsingJoystick) {
        Steer(through);
    } else if (now >= nextBoxTap_) {
        // Every other try taps the box itself, for a box whose far side is a wall.
        nextBoxTap_ = now + 1;
        boxTries_ += 1;
        TapWorld(boxTries_ % 2 ? through : at);
    }
    return true;
}

float AutoPlayer::Pace(const Imposter& imposter) {
    // The agent is held at speed 0 through a blow, and after a release during one until the
    // next drag: the imposter's own pace is the one it runs at.
    const auto* agent = imposter.GetComponent<platform::NavMeshAgent>();
    return agent && agent->speed > 0 ? agent->speed : 5;
}

void AutoPlayer::DropInto() {
    if (fingerDown_ || liftedAt_ == now_) return;
    if (!TapWorld(*dropInto_)) return;
    dropInto_.reset();
    if (lastPlan_ != "manhole") Report(lastPlan_ = "manhole");
}

void AutoPlayer::Hold(Imposter& imposter, Vector2 spot) {
    const Vector2 at = Ground(imposter.transform()->position());
    const bool stay = (spot - at).magnitude() < 0.3f;
    const GlobalController* global = GlobalController::Instance();
    if (global && global->IsUsingJoystick) return stay ? StopSteering() : Steer(spot);
    if (stay && !imposter.TapTarget()) return;
    TapWorld(spot);
}

}  // namespace game
