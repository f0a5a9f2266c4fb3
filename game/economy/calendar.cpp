/*
 * Turns the local date into a plain day number and converts it to and from fixed-width text, so
 * that subtracting two days counts calendar dates, not 24-hour spans.
 */
#include "game/economy/calendar.h"

#include <cstdio>
#include <ctime>

namespace game {

using namespace std::chrono;

Calendar::Day Calendar::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124, 0, 5 becomes 2024-01-05.
    return sys_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
}

std::string Calendar::Format(Day day) {
    year_month_day ymd{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

std::optional<Calendar::Day> Calendar::Parse(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    int used = 0;
    // %n stores how many characters were read and is not counted in the result of 3. Together the
    // length checks refuse "2024-1-5" as too short and any trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%n", &y, &m, &d, &used) != 3 ||
        used != static_cast<int>(text.size()) || text.size() != 10)
        return std::nullopt;
    year_month_day ymd{year{y}, month{m}, day{d}};
    // Refuses dates that fit the pattern but do not exist, such as 2024-02-30.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

}  // namespace game
