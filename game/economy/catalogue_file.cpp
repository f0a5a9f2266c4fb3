/*
 * Turns catalogue text into two item lists and a count of problems, logging each problem as it is
 * found. Load fetches the text resource and hands it to Parse, which checks the nesting depth,
 * then the syntax, then reads skins and weapons through one Reading. That object carries the count
 * across both lists. A bad entry costs only itself, while unreadable text leaves both lists empty.
 */
#include "game/economy/catalogue_file.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/debug.h"
#include "platform/core/json_depth.h"
#include "platform/scene/field_reader.h"
#include "platform/scene/text_asset.h"

namespace game {

namespace {

using platform::Debug;
using platform::LoadContext;

struct Reading {
    // Held by reference, so the string must outlive this object; Parse's own parameter does.
    const std::string& source;
    int errors = 0;

    void Report(const std::string& message) {
        Debug::LogError("Item catalogue " + message);
        ++errors;
    }

    std::vector<ShopItemData> List(const nlohmann::json& root, const char* name, ItemType type) {
        std::vector<ShopItemData> items;
        auto it = root.find(name);
        if (it == root.end()) return items;  // a catalogue without weapons is still a catalogue
        if (!it->is_array()) {
            Report(source + ": " + name + " is not a list; it is left out");
            return items;
        }
        // Made anew for each list, so a skin and a weapon may share an ID.
        std::set<int> ids;
        for (size_t i = 0; i < it->size(); ++i) {
            LoadContext ctx(source);
            LoadContext::Place list(ctx, LoadContext::PartKind::Field, name);
            LoadContext::Place index(ctx, LoadContext::PartKind::Index, std::to_string(i));
            try {
                ShopItemData item;
                item.Type = type;  // so entries need not repeat it
                platform::ReadValue((*it)[i], item, ctx);
                if (item.ID < 0 || item.ID > CatalogueFile::MostID)
                    ctx.Error("the ID " + std::to_string(item.ID) + " is not from 0 to " +
                              std::to_string(CatalogueFile::MostID));
                // A negative price would pay the buyer; a negative level is no level.
                if (item.UCTotal < 0) ctx.Error("the UCTotal must not be negative");
                if (item.LevelLimit < 0) ctx.Error("the LevelLimit must not be negative");
                if (!ids.insert(item.ID).second)
                    ctx.Error("the ID " + std::to_string(item.ID) + " is taken already");
                // The Type set above is only a default: an entry that names its own overwrites it,
                // and a differing one is refused here.
                if (item.Type != type) ctx.Error("the entry's Type is not its list's kind");
                // Kept entries close up in file order: if the second of three is left out, the
                // third lands at index 1, so a position here is not an ID.
                items.push_back(std::move(item));
            } catch (const platform::LoadError& e) {
                Report(std::string(e.what()) + "; the entry is left out");
            }
        }
        return items;
    }
};

}  // namespace

CatalogueFile CatalogueFile::Parse(const std::string& text, const std::string& source,
                                   int* errors) {
    CatalogueFile file;
    Reading reading{source};
    const std::string deep = platform::JsonDepth::Check(text);
    // With false as its last argument, parse returns a discarded value on bad syntax instead of
    // throwing; text that fails the depth check is not parsed at all.
    auto root = deep.empty() ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
    if (!deep.empty()) {
        reading.Report(source + ": the text " + deep + "; the game runs without skins and weapons");
    } else if (root.is_discarded() || !root.is_object()) {
        reading.Report(source + " is not a JSON object; the game runs without skins and weapons");
    } else {
        for (auto& [key, value] : root.items())
            if (key != "ListSkinItemData" && key != "ListWeaponItemData")
                reading.Report(source + ": unknown key \"" + key + "\" is ignored");
        file.ListSkinItemData = reading.List(root, "ListSkinItemData", ItemType::Skin);
        file.ListWeaponItemData = reading.List(root, "ListWeaponItemData", ItemType::Weapon);
    }
    // Unknown keys count too, though they drop nothing: one of them and two refused entries give
    // 3.
    if (errors) *errors = reading.errors;
    return file;
}

CatalogueFile CatalogueFile::Load(const std::string& path, int* errors) {
    std::string error;
    auto* asset = platform::Resources::Load<platform::TextAsset>(path, &error);
    if (!asset) {
        Debug::LogError("Item catalogue " + path + " cannot be read (" + error +
                        "); the game runs without skins and weapons");
        if (errors) *errors = 1;
        return {};
    }
    return Parse(asset->text, path + ".json", errors);
}

}  // namespace game
