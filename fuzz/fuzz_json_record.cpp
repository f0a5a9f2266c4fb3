// Saved records from untrusted text: the same text read into records of every field kind the
// reader handles (numbers of each width, enums, floats, texts, lists, fixed arrays, nested
// records), then written back, which must give text that reads back to the same record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/prefs/json_record.h"

using namespace platform;

namespace {

enum class Tier : unsigned char { Common, Rare, Epic };

struct Counters {
    bool NoAds = false;
    int Level = 0;
    unsigned char Small = 0;
    long long Big = 0;
    unsigned long long Huge = 0;
    Tier tier = Tier::Common;
    template <class V>
    void Fields(V& v) {
        v("NoAds", NoAds);
        v("Level", Level);
        v("Small", Small);
        v("Big", Big);
        v("Huge", Huge);
        v("tier", tier);
    }
};

struct Item {
    int id = 0;
    float progress = 0;
    std::string name;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("progress", progress);
        v("name", name);
    }
};

struct Progress {
    double exact = 0;
    std::vector<int> unlocked;
    std::array<float, 3> best{};
    Counters counters;
    std::vector<Item> items;
    std::vector<std::vector<Tier>> grid;
    template <class V>
    void Fields(V& v) {
        v("exact", exact);
        v("unlocked", unlocked);
        v("best", best);
        v("counters", counters);
        v("items", items);
        v("grid", grid);
    }
};

// What a record writes must read back into a record that writes the very same text.
template <class R>
void ReadWriteRead(std::string_view text) {
    R first;
    if (!FromJson(text, first, "fuzz")) return;
    std::string written = ToJson(first);
    R second;
    if (!FromJson(written, second, "fuzz") || ToJson(second) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Debug::SetQuiet(true);  // mistyped fields log a line each
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadWriteRead<Counters>(text);
    ReadWriteRead<Item>(text);
    ReadWriteRead<Progress>(text);
    return 0;
}
