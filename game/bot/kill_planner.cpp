/*
 * Searches depth first for a sequence of kills that the crew forecasts allow, and separately
 * scores nearby places to wait in. Best resets the search state and starts Search, which gets a
 * time and place for each victim from Meet, filters them through Safe and Brushes unless racing,
 * and recurses from the spot of the kill. The deathTime list links these checks: infinity means
 * alive, -1 dead from the start, and another value the planned moment of death. Search changes
 * that list and the step list in place, so each change must be undone before the next victim is
 * tried.
 */
#include "game/bot/kill_planner.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/characters/crew_mate.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();
constexpr float kHearingMargin = 0.7f;  // the sound sphere grows over a few frames
constexpr float kReachShare = 0.7f;     // the blow lands before the victim is at full reach
constexpr float kLateMeetings[] = {0, 1.5f, 3.5f, 6};  // later meetings tried per victim
// How many victims, soonest first, Search follows from one state; kNodeBudget caps its calls in
// one run of Best.
constexpr int kBranches = 3;
constexpr int kNodeBudget = 3000;

}  // namespace

KillPlanner::KillPlanner(std::vector<CrewForecast> crew, Imposter imposter, bool deathsHeard,
                         Ways ways, bool racing)
    : crew_(std::move(crew)),
      imposter_(imposter),
      deathsHeard_(deathsHeard),
      racing_(racing),
      ways_(std::move(ways)) {}

// Steps forward in time until walking distance plus shortened reach covers the way to the victim's
// predicted position. With speed 5 and reach 2, one second after `now` allows 5 + 1.4 = 6.4 units.
// An infinite way never fits, so a victim closed off by hazards is passed over until it moves.
// `step` is written only on success.
bool KillPlanner::Meet(size_t i, Vector2 from, float now, float notBefore, Step& step) const {
    const float reach = imposter_.reach * kReachShare;
    for (float t = std::max(now, notBefore); t < kHorizon; t += CrewForecast::kStep) {
        const Vector2 spot = crew_[i].At(t).position;
        const float budget = imposter_.speed * (t - now) + reach;
        // This bound needs no mesh path, so it turns down distant spots before Best runs its path
        // queries.
        if (ways_.AtLeast(from, spot) > budget) continue;
        // The way keeps out of the traps that are on, and may take a manhole.
        if (ways_.Best(from, spot).length > budget) continue;
        step = {crew_[i].mate(), t, spot};
        return true;
    }
    return false;
}

// The radius comes from the victim's forecast, not the listener's: a hearing of 5 becomes 5.7 with
// the margin, and a crewmate nearer than that at the moment of the blow rules the step out. Those
// dead by then, or dying at that same time, are skipped.
bool KillPlanner::Safe(const Step& step, size_t victim, const std::vector<float>& deathTime) const {
    if (!deathsHeard_) return true;
    for (size_t j = 0; j < crew_.size(); ++j) {
        if (j == victim || deathTime[j] <= step.time) continue;
        const float hearing = crew_[victim].hearing() + kHearingMargin;
        if ((crew_[j].At(step.time).position - step.spot).magnitude() < hearing) return false;
    }
    return true;
}

// Models the imposter as going straight to the spot at full speed and waiting there. With speed 5,
// a gap of 10 and 3 seconds to spend, the last second is checked standing at the spot. The full
// reach applies here, not the reduced one of Meet.
bool KillPlanner::Brushes(Vector2 from, float now, const Step& step, size_t victim,
                          const std::vector<float>& deathTime) const {
    const float gap = (step.spot - from).magnitude();
    for (float t = now; t < step.time; t += CrewForecast::kStep) {
        const float walked = std::min(1.0f, imposter_.speed * (t - now) / std::max(gap, 1e-3f));
        const Vector2 at = from + (step.spot - from) * walked;
        for (size_t j = 0; j < crew_.size(); ++j)
            if (j != victim && deathTime[j] > t &&
                (crew_[j].At(t).position - at).magnitude() < imposter_.reach)
                return true;
    }
    return false;
}

// A place scores the smallest distance to a living crewmate over the look ahead, and standing
// still sets the score to beat. The ring candidates are 12 directions at three radii, 36 in all;
// one off the mesh or across a hazard is dropped.
Vector2 KillPlanner::Retreat() const {
    constexpr float kLook = 2.5f;  // seconds ahead
    constexpr float kFarthest = 4.5f;
    auto nearestMate = [this](Vector2 at, float t) {
        float nearest = 1e9f;
        for (const CrewForecast& mate : crew_)
            if (!mate.mate()->IsDead())
                nearest = std::min(nearest, (mate.At(t).position - at).magnitude());
        return nearest;
    };
    // The imposter walks straight to `to`; through a manhole, it is out of sight for the trip
    // and then stands at whichever exit the crew comes nearest.
    auto clearance = [&](Vector2 to, const Ways::Hatch* trip = nullptr) {
        const float gap = (to - imposter_.position).magnitude();
        const float arrival = gap / imposter_.speed;
        float worst = 1e9f;
        for (float t = 0; t <= kLook; t += CrewForecast::kStep) {
            if (!trip || t < arrival) {
                const float walked = std::min(1.0f, t / std::max(arrival, 1e-3f));
                worst = std::min(
                    worst, nearestMate(imposter_.position + (to - imposter_.position) * walked, t));
            } else if (t >= arrival + Ways::kTripSeconds) {
                // The exit is picked at random, so the worst of them counts. A manhole 4.5 units
                // off at speed 5 is reached after 0.9 seconds and left at 2.2, so its exits matter
                // only near the end of the look.
                for (const Vector2 exit : trip->exits)
                    worst = std::min(worst, nearestMate(exit, t));
            }
        }
        return worst;
    };
    Vector2 best = imposter_.position;
    float bestClearance = clearance(best);
    for (float radius : {1.5f, 3.0f, 4.5f})
        for (int k = 0; k < 12; ++k) {
            const float angle = static_cast<float>(k) * 3.14159265f / 6;
            const Vector2 wanted =
                imposter_.position + Vector2{std::cos(angle), std::sin(angle)} * radius;
            platform::NavMeshHit hit;
            if (!platform::NavMesh::SamplePosition({wanted.x, wanted.y, 0}, hit, 0.3f)) continue;
            const Vector2 on{hit.position.x, hit.position.y};
            if (ways_.Crosses(imposter_.position, on)) continue;
            const float c = clearance(on);
            // A gain of a quarter unit or less does not count, so near equal places do not make
            // the imposter move.
            if (c > bestClearance + 0.25f) {
                best = on;
                bestClearance = c;
            }
        }
    // Or down a manhole near at hand, when the way to its far end is the trip itself.
    for (const Ways::Hatch& hatch : ways_.hatches()) {
        if ((hatch.at - imposter_.position).magnitude() > kFarthest ||
            ways_.Crosses(imposter_.position, hatch.at))
            continue;
        // front() needs at least one exit, which HatchesOf ensures for the hatches it builds. The
        // result is this exit and not the manhole, so the score holds only if the best way there
        // goes through this same hatch.
        const Vector2 exit = hatch.exits.front();
        if (ways_.HatchOnWay(imposter_.position, exit) != hatch.at) continue;
        const float c = clearance(hatch.at, &hatch);
        if (c > bestClearance + 0.25f) {
            best = exit;
            bestClearance = c;
        }
    }
    return best;
}

bool KillPlanner::CorpsesUnseen(const std::vector<Step>& steps,
                                const std::vector<float>& deathTime) const {
    for (const Step& corpse : steps)
        for (size_t j = 0; j < crew_.size(); ++j) {
            if (crew_[j].mate() == corpse.victim) continue;
            // A corpse at 4 seconds and a witness dying at 9 give a watch from 4 up to 9; a
            // witness dead by 4 has none.
            const float until = std::min(deathTime[j], kHorizon);
            if (until > corpse.time && crew_[j].FirstSight(corpse.spot, corpse.time, until) >= 0)
                return false;
        }
    return true;
}

// Once budget_ is spent further calls return at once, and the best plan found so far stands. More
// kills beat fewer; with equal counts the earlier last kill wins.
void KillPlanner::Search(std::vector<size_t>& order, std::vector<Step>& steps,
                         std::vector<float>& deathTime, Vector2 from, float now) {
    if (--budget_ < 0) return;
    // Witnesses still alive at the horizon are judged as if they lived on.
    if (!racing_ && !CorpsesUnseen(steps, deathTime)) return;
    const bool better = steps.size() > best_.steps.size() ||
                        (steps.size() == best_.steps.size() && !steps.empty() &&
                         steps.back().time < best_.steps.back().time);
    if (better) {
        best_.steps = steps;
        best_.complete = steps.size() == living_;
    }
    if (steps.size() == living_) return;
    struct Option {
        size_t victim;
        Step step;
    };
    std::vector<Option> options;
    for (size_t i = 0; i < crew_.size(); ++i) {
        if (deathTime[i] < kNever) continue;
        Step first;
        if (!Meet(i, from, now, now, first)) continue;
        // The earliest meeting comes first and the first that passes is kept, so a victim gives at
        // most one option.
        for (float late : kLateMeetings) {
            Step step;
            if (!Meet(i, from, now, first.time + late, step)) break;
            std::vector<float> after = deathTime;
            after[i] = step.time;
            if (racing_ || (Safe(step, i, after) && !Brushes(from, now, step, i, deathTime))) {
                options.push_back({i, step});
                break;
            }
        }
    }
    std::sort(options.begin(), options.end(),
              [](const Option& a, const Option& b) { return a.step.time < b.step.time; });
    if (options.size() > kBranches) options.resize(kBranches);
    for (const Option& option : options) {
        deathTime[option.victim] = option.step.time;
        steps.push_back(option.step);
        order.push_back(option.victim);
        Search(order, steps, deathTime, option.step.spot, option.step.time);
        order.pop_back();
        steps.pop_back();
        // kNever is the right value to restore, because only victims still at kNever become
        // options.
        deathTime[option.victim] = kNever;
        // The first complete plan ends the search, even if another order would finish sooner.
        if (best_.complete) return;
    }
}

KillPlanner::Plan KillPlanner::Best() {
    best_ = {};
    budget_ = kNodeBudget;
    std::vector<size_t> order;
    std::vector<Step> steps;
    std::vector<float> deathTime(crew_.size(), kNever);
    for (size_t i = 0; i < crew_.size(); ++i)
        if (crew_[i].mate()->IsDead()) deathTime[i] = -1;
    living_ = static_cast<size_t>(
        std::count_if(deathTime.begin(), deathTime.end(), [](float t) { return t == kNever; }));
    Search(order, steps, deathTime, imposter_.position, 0);
    // With nobody alive Search stores no plan, as an empty one is never better, so the flag is
    // settled here: 0 steps for 0 living counts as complete.
    best_.complete = best_.steps.size() == living_;
    if (!best_.steps.empty()) {
        const Step& first = best_.steps.front();
        const float travel = ways_.Best(imposter_.position, first.spot).length / imposter_.speed;
        // A first blow at 6 seconds with 10 units to go at speed 5 gives 6 - 2 - 0.3 = 3.7 seconds
        // of waiting.
        best_.waitBefore = std::max(0.0f, first.time - travel - 0.3f);
    }
    return best_;
}

std::string KillPlanner::Plan::Describe() const {
    std::string text;
    char buffer[96];
    for (const Step& step : steps) {
        // A long name is cut to fit the buffer, so one entry adds at most 95 characters.
        std::snprintf(buffer, sizeof buffer, "%s%s@%.1f", text.empty() ? "" : " ",
                      step.victim->gameObject()->name.c_str(), step.time);
        text += buffer;
    }
    return text.empty() ? "wait" : text;
}

}  // namespace game
