#include "platform/ui/text.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace platform {

namespace {

struct OpenTag {
    std::string_view name;
    int size = 0;
    Color color;
};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    static constexpr std::pair<std::string_view, Color> named[] = {
        {"black", Color::black()}, {"blue", Color::blue()},         {"cyan", {0, 1, 1, 1}},
        {"green", Color::green()}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"magenta", {1, 0, 1, 1}}, {"orange", {1, 0.65f, 0, 1}},    {"red", Color::red()},
        {"white", Color::white()}, {"yellow", Color::yellow()},
    };
    for (const auto& [name, c] : named)
        if (v == name) return c;
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        auto hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (!hi || !lo) return std::nullopt;
        channels[k] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// A tag's text between '<' and '>' as an opening tag; none when it is not one we know.
std::optional<OpenTag> ParseOpening(std::string_view tag) {
    if (tag == "b" || tag == "i") return OpenTag{tag};
    size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
    if (name == "size") {
        int size = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        if (ec != std::errc() || end != value.data() + value.size() || size <= 0)
            return std::nullopt;
        return OpenTag{name, size};
    }
    if (name == "color") {
        auto c = ParseColor(value);
        if (!c) return std::nullopt;
        return OpenTag{name, 0, *c};
    }
    return std::nullopt;
}

class RunBuilder {
public:
    RunBuilder(int fontSize, FontStyle style) : baseSize_(fontSize), baseStyle_(style) {}

    void Add(std::string_view s) { current_.append(s); }
    void NewLine() {
        Flush();
        if (!lineHasRun_) Emit(std::string());
        pendingNewLine_ = true;
        lineHasRun_ = false;
    }
    // Text before a style change keeps the style it was written in.
    void Open(const OpenTag& tag) {
        Flush();
        tags_.push_back(tag);
    }
    bool Close(std::string_view name) {
        if (tags_.empty() || tags_.back().name != name) return false;
        Flush();
        tags_.pop_back();
        return true;
    }
    std::vector<TextRun> Finish() {
        Flush();
        if (!lineHasRun_) Emit(std::string());
        return std::move(runs_);
    }

private:
    void Flush() {
        if (!current_.empty()) Emit(std::move(current_));
        current_.clear();
    }
    void Emit(std::string text) {
        TextRun run;
        run.text = std::move(text);
        run.fontSize = baseSize_;
        run.bold = baseStyle_ == FontStyle::Bold || baseStyle_ == FontStyle::BoldAndItalic;
        run.italic = baseStyle_ == FontStyle::Italic || baseStyle_ == FontStyle::BoldAndItalic;
        for (const OpenTag& t : tags_) {
            if (t.name == "size") run.fontSize = t.size;
            if (t.name == "color") {
                run.hasColor = true;
                run.color = t.color;
            }
            run.bold = run.bold || t.name == "b";
            run.italic = run.italic || t.name == "i";
        }
        run.newLine = pendingNewLine_;
        pendingNewLine_ = false;
        lineHasRun_ = true;
        runs_.push_back(std::move(run));
    }

    int baseSize_;
    FontStyle baseStyle_;
    std::vector<OpenTag> tags_;
    std::vector<TextRun> runs_;
    std::string current_;
    bool pendingNewLine_ = false;
    bool lineHasRun_ = false;
};

}  // namespace

std::vector<TextRun> Text::Parse(const std::string& text, int fontSize, FontStyle style,
                                 bool richText) {
    RunBuilder builder(fontSize, style);
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t stop = rest.find_first_of(richText ? "\n<" : "\n");
        builder.Add(rest.substr(0, stop));
        if (stop == std::string_view::npos) break;
        rest = rest.substr(stop);
        if (rest[0] == '\n') {
            builder.NewLine();
            rest = rest.substr(1);
            continue;
        }
        size_t close = rest.find('>');
        std::string_view tag =
            close == std::string_view::npos ? std::string_view() : rest.substr(1, close - 1);
        bool handled = false;
        if (!tag.empty() && tag[0] == '/') {
            handled = builder.Close(tag.substr(1));
        } else if (auto open = ParseOpening(tag)) {
            builder.Open(*open);
            handled = true;
        }
        if (handled) {
            rest = rest.substr(close + 1);
        } else {
            builder.Add("<");
            rest = rest.substr(1);
        }
    }
    return builder.Finish();
}

const std::vector<TextRun>& Text::runs() const {
    ParseKey key{text, fontSize, fontStyle, supportRichText};
    if (!parsed_ || !(key == parsedKey_)) {
        runs_ = Parse(text, fontSize, fontStyle, supportRichText);
        parsedKey_ = std::move(key);
        parsed_ = true;
    }
    return runs_;
}

Color Text::RunColor(const TextRun& run) const {
    return run.hasColor ? run.color.WithAlpha(run.color.a * color.a) : color;
}

}  // namespace platform
