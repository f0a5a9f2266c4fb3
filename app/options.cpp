#include "app/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string Usage() {
    return "usage: silent-station [options]\n"
           "  --headless          run without window or sound\n"
           "  --data-dir DIR      user data folder (saved progress, log, analytics)\n"
           "  --seed N            random seed, so that a run can be repeated\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --events FILE       write one JSON line per game event to FILE\n"
           "  --stage FILE        load this stage template into the game scene\n"
           "  --help              show this text\n";
}

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> withValue = {
        {"--data-dir", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--events", [&](const std::string& v) { return !(o.eventsFile = v).empty(); }},
        {"--stage", [&](const std::string& v) { return !(o.stageFile = v).empty(); }},
        {"--seed", [&](const std::string& v) { return ParseNumber(v, o.seed.emplace()); }},
        {"--frames",
         [&](const std::string& v) {
             return ParseNumber(v, o.frames.emplace()) && *o.frames >= 0;
         }},
        {"--seconds",
         [&](const std::string& v) {
             return ParseNumber(v, o.seconds.emplace()) && std::isfinite(*o.seconds) &&
                    *o.seconds >= 0;
         }},
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (auto it = withValue.find(arg); it != withValue.end()) {
            if (i + 1 >= argc) {
                r.error = arg + " needs a value";
                return r;
            }
            std::string value = argv[++i];
            if (!it->second(value)) {
                r.error = "bad value for " + arg + ": '" + value + "'";
                return r;
            }
        } else {
            r.error = "unknown option '" + arg + "'";
            return r;
        }
    }
    return r;
}

}  // namespace app
