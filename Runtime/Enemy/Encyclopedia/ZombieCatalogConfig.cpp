/*
 * Loads the encyclopedia's zombie entries from JSON and looks them up by type id. The id is not
 * stored in an entry: Id reads it from the SimpleEnemy on the template's prototype, so catalogue
 * and enemy cannot disagree. Load checks each entry's id as it goes, and Find relies on those ids
 * being distinct.
 */
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"

#include <set>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Enemy::Encyclopedia {

std::string ZombieCatalogEntry::Id() const {
    const auto* enemy = Template ? Template->PrototypeComponent<Simple::SimpleEnemy>() : nullptr;
    return enemy ? enemy->EnemyTypeId : std::string();
}

// A linear search that returns the first match or null. The pointer goes into Entries, so it must
// not be kept across a Load, which clears them.
const ZombieCatalogEntry* ZombieCatalogConfig::Find(const std::string& id) const {
    for (const auto& entry : Entries)
        if (entry.Id() == id) return &entry;
    return nullptr;
}

void ZombieCatalogConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    MinimumVisibleSlots = Engine::ReadInt(data, "MinimumVisibleSlots", MinimumVisibleSlots, context);
    // Cleared first so that loading again replaces the entries instead of adding to them.
    Entries.clear();
    std::set<std::string> ids;
    if (const nlohmann::json* entries = Engine::ReadArray(data, "Entries", context)) {
        for (const auto& item : *entries) {
            if (!item.is_object()) context.Fail("every entry must be an object");
            ZombieCatalogEntry entry;
            entry.Template = Engine::ReadTemplate(item, "Template", context);
            // The fields' own defaults are passed as fallbacks, here and for the other texts,
            // colours and the angle.
            entry.DisplayName = Engine::ReadString(item, "DisplayName", entry.DisplayName, context);
            entry.Feature = Engine::ReadString(item, "Feature", entry.Feature, context);
            entry.Note = Engine::ReadString(item, "Note", entry.Note, context);
            entry.Illustration = Engine::ReadSprite(item, "Illustration", context);
            entry.Portrait = Engine::ReadSprite(item, "Portrait", context);
            entry.NotePaper = Engine::ReadSprite(item, "NotePaper", context);
            entry.NoteTint = Engine::ReadColor(item, "NoteTint", entry.NoteTint, context);
            entry.NoteInk = Engine::ReadColor(item, "NoteInk", entry.NoteInk, context);
            entry.NoteAngle = Engine::ReadFloat(item, "NoteAngle", entry.NoteAngle, context);
            const std::string id = entry.Id();
            // The number in the message counts from 1: with two entries already stored, the
            // failing one is entry 3.
            if (entry.Template == nullptr || id.empty())
                context.Fail("entry " + std::to_string(Entries.size() + 1) + " names no zombie template with an EnemyTypeId");
            // The insert reports false in second when the id is already in the set, which is how a
            // duplicate is noticed.
            if (!ids.insert(id).second) context.Fail("two entries show the zombie type '" + id + "'");
            Entries.push_back(std::move(entry));
        }
    }
}

} // namespace Runtime::Enemy::Encyclopedia
