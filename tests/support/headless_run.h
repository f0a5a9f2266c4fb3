#pragma once
#include <filesystem>

#include "app/options.h"

// A headless run of the whole game keeping its data and its event stream in `folder`.
inline app::Options HeadlessRun(const std::filesystem::path& folder, unsigned seed = 1) {
    app::Options options;
    options.headless = true;
    options.dataDir = folder.string();
    options.seed = seed;
    options.eventsFile = (folder / "events.jsonl").string();
    return options;
}
