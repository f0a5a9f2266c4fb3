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
constexpr int kBranches = 3;
constexpr int kNodeBudget = 3000;

}  // namespace

KillPlanner::KillPlanner(std::vector<CrewForecast> crew, Imposter imposter, bool deathsHeard,
                         std::vector<Hazard> hazards, bool racing)
    : crew_(std::move(crew)),
      imposter_(imposter),
      deathsHeard_(deathsHeard),
      racing_(racing),
      hazards_(std::move(hazards)) {}

bool KillPlanner::Hazard::Crossed(Vector2 from, Vector2 to) const {
    // Samples a quarter unit apart: hazards are at least a unit across once grown.
    const int steps = 1 + static_cast<int>((to - from).magnitude() / 0.25f);
    for (int k = 0; k <= steps; ++k) {
        const Vector2 p = from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps));
        if (p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y) return true;
    }
    return false;
}

bool KillPlanner::Crosses(Vector2 from, Vector2 to) const {
    return std::any_of(hazards_.begin(), hazards_.end(),
                       [&](const Hazard& h) { return h.Crossed(from, to); });
}

std::optional<Vector2> KillPlanner::Via(const std::vector<Hazard>& hazards, Vector2 from,
                                        Vector2 to) {
    constexpr float kClear = 0.35f;  // how far outside a hazard's corner the way turns
    auto crossed = [&](Vector2 a, Vector2 b) {
        return std::any_of(hazards.begin(), hazards.end(),
                           [&](const Hazard& h) { return h.Crossed(a, b); });
    };
    if (!crossed(from, to)) return to;
    std::optional<Vector2> best;
    float bestLength = 1e9f;
    for (const Hazard& h : hazards)
        for (const Vector2 wanted : {Vector2{h.min.x - kClear, h.min.y - kClear},
                                     Vector2{h.max.x + kClear, h.min.y - kClear},
                                     Vector2{h.min.x - kClear, h.max.y + kClear},
                                     Vector2{h.max.x + kClear, h.max.y + kClear}}) {
            platform::NavMeshHit hit;
            if (!platform::NavMesh::SamplePosition({wanted.x, wanted.y, 0}, hit, 0.3f)) continue;
            const Vector2 corner{hit.position.x, hit.position.y};
            const float length = (corner - from).magnitude() + (to - corner).magnitude();
            if (length >= bestLength || crossed(from, corner) || crossed(corner, to)) continue;
            best = corner;
            bestLength = length;
        }
    return best;
}

float KillPlanner::PathLength(Vector2 from, Vector2 to) const {
    std::vector<Vector3> corners;
    if (!platform::NavMesh::CalculatePath({from.x, from.y, 0}, {to.x, to.y, 0}, corners) ||
        corners.empty())
        return (to - from).magnitude();
    float length = 0;
    Vector2 at = from;
    for (const Vector3& c : corners) {
        length += (Vector2{c.x, c.y} - at).magnitude();
        at = {c.x, c.y};
    }
    // A target off the mesh ends the corridor short of it: count the rest as a straight gap.
    return length + (to - at).magnitude();
}

bool KillPlanner::Meet(size_t i, Vector2 from, float now, float notBefore, Step& step) const {
    const float reach = imposter_.reach * kReachShare;
    for (float t = std::max(now, notBefore); t < kHorizon; t += CrewForecast::kStep) {
        const Vector2 spot = crew_[i].At(t).position;
        const float budget = imposter_.speed * (t - now) + reach;
        if ((spot - from).magnitude() > budget) continue;
        // The walk keeps out of the traps that are on, round a corner of one if need be.
        const std::optional<Vector2> via = Via(hazards_, from, spot);
        if (!via) continue;
        const float length =
            *via == spot ? PathLength(from, spot) : PathLength(from, *via) + PathLength(*via, spot);
        if (length > budget) continue;
        step = {crew_[i].mate(), t, spot};
        return true;
    }
    return false;
}

bool KillPlanner::Safe(const Step& step, size_t victim, const std::vector<float>& deathTime) const {
    if (!deathsHeard_) return true;
    for (size_t j = 0; j < crew_.size(); ++j) {
        if (j == victim || deathTime[j] <= step.time) continue;
        const float hearing = crew_[victim].hearing() + kHearingMargin;
        if ((crew_[j].At(step.time).position - step.spot).magnitude() < hearing) return false;
    }
    return true;
}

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

Vector2 KillPlanner::Retreat() const {
    constexpr float kLook = 2.5f;  // seconds ahead
    auto clearance = [this](Vector2 to) {
        const float gap = (to - imposter_.position).magnitude();
        float worst = 1e9f;
        for (float t = 0; t <= kLook; t += CrewForecast::kStep) {
            const float walked = std::min(1.0f, imposter_.speed * t / std::max(gap, 1e-3f));
            const Vector2 at = imposter_.position + (to - imposter_.position) * walked;
            for (const CrewForecast& mate : crew_)
                if (!mate.mate()->IsDead())
                    worst = std::min(worst, (mate.At(t).position - at).magnitude());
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
            if (Crosses(imposter_.position, on)) continue;
            const float c = clearance(on);
            if (c > bestClearance + 0.25f) {
                best = on;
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
            const float until = std::min(deathTime[j], kHorizon);
            if (until > corpse.time && crew_[j].FirstSight(corpse.spot, corpse.time, until) >= 0)
                return false;
        }
    return true;
}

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
        deathTime[option.victim] = kNever;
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
    best_.complete = best_.steps.size() == living_;
    if (!best_.steps.empty()) {
        const Step& first = best_.steps.front();
        const float travel = PathLength(imposter_.position, first.spot) / imposter_.speed;
        best_.waitBefore = std::max(0.0f, first.time - travel - 0.3f);
    }
    return best_;
}

std::string KillPlanner::Plan::Describe() const {
    std::string text;
    char buffer[96];
    for (const Step& step : steps) {
        std::snprintf(buffer, sizeof buffer, "%s%s@%.1f", text.empty() ? "" : " ",
                      step.victim->gameObject()->name.c_str(), step.time);
        text += buffer;
    }
    return text.empty() ? "wait" : text;
}

}  // namespace game
