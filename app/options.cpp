/*
 * Turns the command line into an Options value or a single error text. ParseOptions walks the
 * arguments once: plain flags are set in the loop, while options with a value are looked up in a
 * table of setters that store the value and say whether it is acceptable. The small parsers above
 * it do the checking of numbers, sizes and insets. Rules that involve two options wait until the
 * whole line has been read, so the order of the options does not matter to them.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <type_traits>

#include "platform/math/decimal_text.h"
#include "platform/render/screen.h"

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // Chosen at compile time, so from_chars below is built for integer types only.
    if constexpr (std::is_floating_point_v<T>) {
        return platform::ParseDecimal(text, out);
    } else {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        // The whole text must be used up: "12" passes, while "12x", " 12" and an empty text fail.
        // A number too large for T fails through ec.
        return ec == std::errc() && ptr == end;
    }
}

// "WxH", each side 1 to 8192 pixels.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    // The split is at the first x, so "720x1280" gives 720 and 1280, while "1x2x3" fails because
    // "2x3" is not a whole number.
    if (!ParseNumber(text.substr(0, x), a) || !ParseNumber(text.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > platform::Screen::kMaxSide || b > platform::Screen::kMaxSide)
        return false;
    // The outputs are written only after both sides pass, so a bad size leaves the defaults as
    // they were.
    w = a;
    h = b;
    return true;
}

// "L,T,R,B", each 0 to 8192 pixels.
bool ParseInsets(const std::string& text, std::array<int, 4>& insets) {
    std::array<int, 4> read{};
    size_t start = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        // The first three numbers must end at a comma and the last runs to the end of the text.
        // "1,2,3" fails for want of a third comma, and "1,2,3,4,5" fails because the last piece is
        // "4,5".
        size_t comma = i + 1 < read.size() ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!ParseNumber(text.substr(start, comma - start), read[i])) return false;
        if (read[i] < 0 || read[i] > platform::Screen::kMaxSide) return false;
        start = comma + 1;
    }
    // Stored only once all four are good, so a bad text changes nothing.
    insets = read;
    return true;
}

}  // namespace

// This text is kept by hand: nothing ties it to the options ParseOptions accepts, so an option
// added or changed there must be changed here as well.
std::string Usage() {
    return "usage: silent-station [options]\n"
           "  --headless          run without window or sound\n"
           "  --data-dir DIR      user data folder (saved progress, log, analytics)\n"
           "  --assets DIR        the game's assets folder (or $SILENT_STATION_ASSETS;\n"
           "                      default: assets/ beside the program)\n"
           "  --seed N            random seed, so that a run can be repeated\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of play (they run on while paused)\n"
           "  --events FILE       write one JSON line per game event to FILE\n"
           "  --stage FILE        play this stage template at every level\n"
           "  --level N           start at level N (the saved level becomes N)\n"
           "  --script FILE       timed taps, drags and keys, one JSON object per line\n"
           "  --bot               the autoplay player plays level after level\n"
           "  --bot-skill S       the autoplay player at skill S, 0 (a beginner) to 1 (its\n"
           "                      best, as --bot), or idle: it taps Play and waits\n"
           "  --ads FILE          house ad settings (fill, delays, failures) instead of\n"
           "                      assets/settings/ads.json\n"
           "  --remote-config FILE  remote configuration settings instead of\n"
           "                      assets/settings/remote_config.json\n"
           "  --billing FILE      local store settings (prices, delay, failures) instead of\n"
           "                      assets/settings/billing.json\n"
           "  --window WxH        drawing size in pixels (default 720x1280), scaled to fit\n"
           "  --safe-area L,T,R,B pixels a phone's notch and bars cover at each edge\n"
           "  --screenshot FILE   write the frame at --at SECONDS of play as a PNG, then\n"
           "                      stop unless --frames or --seconds says otherwise\n"
           "  --at SECONDS        when to take the screenshot (default 0: the first frame)\n"
           "  --debug-draw        show colliders, the navigation mesh and agent paths (F1)\n"
           "  --timings           print the wall clock when the first frame is shown and\n"
           "                      when the home screen first takes touches\n"
           "  --uncapped          in a window, draw frames as fast as they come: no vsync and\n"
           "                      no hold at 60 a second\n"
           "  --fps-report FILE   write each frame's total, update and render milliseconds\n"
           "                      and a summary to FILE\n"
           "  --help              show this text\n";
}

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // The screenshot time has a default, so its value alone cannot show whether --at was given;
    // the check after the loop needs to know.
    bool atGiven = false;
    using Setter = std::function<bool(const std::string&)>;
    // Each setter writes straight into the result through the captured references and returns
    // false to refuse the value. The text options store the value first and then refuse it if it
    // is empty. The optional numbers are made with emplace before parsing, so a refused one may
    // still be engaged; the error returned with it tells the caller not to use the options.
    const std::map<std::string, Setter> withValue = {
        {"--data-dir", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--assets", [&](const std::string& v) { return !(o.assetsDir = v).empty(); }},
        {"--events", [&](const std::string& v) { return !(o.eventsFile = v).empty(); }},
        {"--stage", [&](const std::string& v) { return !(o.stageFile = v).empty(); }},
        {"--script", [&](const std::string& v) { return !(o.scriptFile = v).empty(); }},
        {"--ads", [&](const std::string& v) { return !(o.adsFile = v).empty(); }},
        {"--remote-config",
         [&](const std::string& v) { return !(o.remoteConfigFile = v).empty(); }},
        {"--billing", [&](const std::string& v) { return !(o.billingFile = v).empty(); }},
        {"--level",
         [&](const std::string& v) { return ParseNumber(v, o.level.emplace()) && *o.level >= 1; }},
        {"--bot-skill",
         [&](const std::string& v) {
             const std::optional<game::BotSkill> skill = game::BotSkill::Parse(v);
             if (skill) o.botSkill = *skill;
             // A good skill also turns the bot on, so --bot-skill works without --bot and falls
             // under the same clash with --script. The assignment's value doubles as the setter's
             // verdict.
             return o.bot = skill.has_value();
         }},
        {"--seed", [&](const std::string& v) { return ParseNumber(v, o.seed.emplace()); }},
        {"--safe-area", [&](const std::string& v) { return ParseInsets(v, o.safeInsets); }},
        {"--window",
         [&](const std::string& v) { return ParseSize(v, o.windowWidth, o.windowHeight); }},
        {"--fps-report", [&](const std::string& v) { return !(o.fpsReportFile = v).empty(); }},
        {"--screenshot", [&](const std::string& v) { return !(o.screenshotFile = v).empty(); }},
        {"--at",
         [&](const std::string& v) {
             atGiven = true;
             // The finite check turns away infinity and NaN, should the text parse to one, since
             // neither is a moment a frame can reach.
             return ParseNumber(v, o.screenshotAt) && std::isfinite(o.screenshotAt) &&
                    o.screenshotAt >= 0;
         }},
        {"--frames",
         [&](const std::string& v) {
             // Zero is allowed: the frame loop then ends before its first frame.
             return ParseNumber(v, o.frames.emplace()) && *o.frames >= 0;
         }},
        {"--seconds",
         [&](const std::string& v) {
             return ParseNumber(v, o.seconds.emplace()) && std::isfinite(*o.seconds) &&
                    *o.seconds >= 0;
         }},
    };
    // Starts at 1 because argv[0] is the program's name. An option given twice keeps the later
    // value.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--debug-draw") {
            o.debugDraw = true;
        } else if (arg == "--timings") {
            o.timings = true;
        } else if (arg == "--uncapped") {
            o.uncapped = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a mistake later on the line is still reported, and
            // main looks at the error before it looks at help.
            o.help = true;
        } else if (auto it = withValue.find(arg); it != withValue.end()) {
            // Checked before the index moves on, so an option at the end of the line does not read
            // past the arguments.
            if (i + 1 >= argc) {
                r.error = arg + " needs a value";
                return r;
            }
            // Moving the index here keeps the loop from reading the value as an option. The value
            // is taken as it stands, even if it begins with dashes.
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
    // Both checks come after the loop so that --at may stand before --screenshot, and --script
    // before --bot. If both fail, the second text replaces the first and one error is reported.
    if (atGiven && o.screenshotFile.empty()) r.error = "--at goes with --screenshot FILE";
    if (o.bot && !o.scriptFile.empty()) r.error = "--bot and --script both want the finger";
    return r;
}

}  // namespace app
