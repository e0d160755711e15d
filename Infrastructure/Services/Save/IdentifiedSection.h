#pragma once
#include <string>
#include <vector>

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"
#include "Infrastructure/Services/Save/ISaveIdentityResolver.h"

namespace Infrastructure::Services::Save {

// Sections that list scene objects under their save ids: capture walks the objects in
// their service's order, restore hands each object the first record with its id.

template <class Record>
const Record* FindFirstRecord(const PlayerSaves::NullableList<Record>& section, const std::string& objectId) {
    if (!section || objectId.empty()) return nullptr;
    for (const auto& record : *section) {
        if (record && record->ObjectId && *record->ObjectId == objectId) return &*record;
    }
    return nullptr;
}

// Empties the section (made when missing) and appends capture(object, id) per object with an id.
template <class Record, class Object, class Capture>
void CaptureIdentified(PlayerSaves::NullableList<Record>& section, const std::vector<Object*>& objects,
                       const ISaveIdentityResolver& identities, Capture capture) {
    if (!section) section.emplace();
    section->clear();
    std::string id;
    for (Object* object : objects) {
        if (object == nullptr || !identities.TryGetIdentity(object, id)) continue;
        section->emplace_back(capture(*object, id));
    }
}

// restore(object, record) for each object with an id and a record; others keep the scene's state.
template <class Record, class Object, class Restore>
void RestoreIdentified(const PlayerSaves::NullableList<Record>& section, const std::vector<Object*>& objects,
                       const ISaveIdentityResolver& identities, Restore restore) {
    if (!section) return;
    std::string id;
    for (Object* object : objects) {
        if (object == nullptr || !identities.TryGetIdentity(object, id)) continue;
        if (const Record* record = FindFirstRecord(section, id)) restore(*object, *record);
    }
}

} // namespace Infrastructure::Services::Save
