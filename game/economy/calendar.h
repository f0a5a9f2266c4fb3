#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace game {

// Local calendar days, as the daily login counts them, and their stored text "YYYY-MM-DD".
class Calendar {
public:
    using Day = std::chrono::sys_days;

    static Day Today();
    static std::string Format(Day day);
    // Empty for text that is no valid date.
    static std::optional<Day> Parse(const std::string& text);
};

}  // namespace game
