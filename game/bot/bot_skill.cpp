/*
 * Scales a player's slips by how far the skill level falls short of 1, and draws them from one
 * seeded generator. Aim drift, tap offsets, rests and doubts all advance the same state, so a
 * changed order of calls changes every later draw. At perfect skill these methods return before
 * drawing anything. A doubt has no state of its own: it extends the deadline that Resting checks.
 */
#include "game/bot/bot_skill.h"

#include <cmath>

#include "platform/math/decimal_text.h"

namespace game {

namespace {

// What a beginner's thumb does, scaled down by skill to nothing at 1.
constexpr double kSlowestReaction = 0.45, kFastestReaction = 0.1;  // seconds
constexpr float kWidestAim = 0.45f;     // radians of drift either way
constexpr double kAimHeld = 0.35;       // seconds one drift lasts
constexpr float kWidestTap = 0.7f;      // ground units a tap may land off
constexpr double kRestsPerSecond = 0.35;
constexpr double kShortestRest = 0.15, kLongestRest = 0.5;
constexpr double kDoubtChance = 0.2;    // a plan in five makes a beginner pause
constexpr double kShortestDoubt = 0.3, kLongestDoubt = 1.1;

}  // namespace

std::optional<BotSkill> BotSkill::Parse(std::string_view text) {
    if (text == "idle") return BotSkill{0, true};
    double level = -1;
    // NaN would pass both range comparisons, so the finite check has to reject it.
    if (!platform::ParseDecimal(text, level) || !std::isfinite(level) || level < 0 || level > 1)
        return std::nullopt;
    return BotSkill{static_cast<float>(level), false};
}

Hand::Hand(BotSkill skill, std::uint64_t seed) : skill_(skill), state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

double Hand::Uniform() {
    // splitmix64: the same numbers on every platform and compiler.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, so the result stays below 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double Hand::Reaction() const {
    // Linear in level: 0.5 gives 0.45 - 0.35 * 0.5 = 0.275 seconds.
    return kSlowestReaction + (kFastestReaction - kSlowestReaction) * skill_.level;
}

float Hand::AimError(double now) {
    if (skill_.Perfect()) return 0;
    if (now >= aimUntil_) {
        // One drift lasts between 0.175 and 0.525 seconds.
        aimUntil_ = now + kAimHeld * (0.5 + Uniform());
        aim_ = static_cast<float>((Uniform() * 2 - 1) * kWidestAim * (1 - skill_.level));
    }
    return aim_;
}

platform::Vector2 Hand::TapError() {
    if (skill_.Perfect()) return {};
    const double angle = Uniform() * 2 * 3.141592653589793;
    const double reach = Uniform() * kWidestTap * (1 - skill_.level);
    return {static_cast<float>(std::cos(angle) * reach), static_cast<float>(std::sin(angle) * reach)};
}

bool Hand::Resting(double now) {
    if (skill_.Perfect()) return false;
    // The first call counts no elapsed time, so it cannot start a rest.
    const double since = lastAsked_ < 0 ? 0 : now - lastAsked_;
    lastAsked_ = now;
    if (now < restUntil_) return true;
    // Scaling by elapsed time keeps the rate of rests about the same at any frame rate.
    if (Uniform() < kRestsPerSecond * (1 - skill_.level) * since) {
        restUntil_ = now + kShortestRest + (kLongestRest - kShortestRest) * Uniform();
        return true;
    }
    return false;
}

bool Hand::Doubts(double now) {
    if (skill_.Perfect() || Uniform() >= kDoubtChance * (1 - skill_.level)) return false;
    // The max keeps a short doubt from cutting off a longer rest.
    restUntil_ = std::max(restUntil_, now + kShortestDoubt + (kLongestDoubt - kShortestDoubt) * Uniform());
    return true;
}

}  // namespace game
