/*
 * Spawns pots for the player and for a loaded save, and keeps weak references to them in one list.
 * TryPlace pays with an inventory item, gives the pot a fresh id, occupies the marker and then
 * announces the result. Capture turns the list into records, and Restore replaces the whole list
 * from such records, working out anew which markers are taken. Records that cannot be spawned wait
 * in a second list, where they still reserve their ids and go into the next capture.
 */
#include "Runtime/Shop/PotPlacementService.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/GameSignals/PotPlacedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Shop/PotPlacementMarker.h"

namespace Runtime::Shop {

using Infrastructure::Services::PlayerSaves::SaveIdentity;
using Plants::Growing::PlantPot;

namespace {

// The identity sits on the object that holds the PlantPot, which may be a child of the spawned
// copy; IsIdTaken and Capture look for it in the same place.
SaveIdentity& IdentityOf(PlantPot& pot) {
    auto* identity = pot.GetGameObject().GetComponent<SaveIdentity>();
    return identity ? *identity : pot.GetGameObject().AddComponent<SaveIdentity>();
}

glm::vec3 ToVector(const Infrastructure::Services::PlayerSaves::SerializableVector3& v) { return v.ToVector3(); }

// A rotation saved as all zeros (never set) stands upright.
glm::quat ToRotation(const Infrastructure::Services::PlayerSaves::SerializableQuaternion& q) {
    // Dividing by the length makes a scaled rotation a unit one: a saved w of 2 with zeros
    // elsewhere becomes w 1. The threshold keeps the division away from zero, and a non-finite
    // length also falls back to upright.
    const glm::quat rotation = q.ToQuaternion();
    const float length = glm::length(rotation);
    return std::isfinite(length) && length > 1e-6f ? rotation / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

void PotPlacementService::Construct(Factory::ISceneObjectFactory* factory,
                                    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                    Infrastructure::Services::Save::ISaveRequestService* saveRequests) {
    factory_ = &Engine::RequireNotNull(factory, "factory");
    signalBus_ = signalBus;
    saveRequests_ = saveRequests;
}

std::optional<std::int64_t> PotPlacementService::ParseIdNumber(const std::string& id) {
    const std::string_view prefix(IdPrefix);
    if (id.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const char* first = id.data() + prefix.size();
    const char* last = id.data() + id.size();
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
    if (first != last && *first == '+') ++first;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole rest must be consumed: "PlacedPot_12" gives 12, while "PlacedPot_12a" stops at the
    // letter and gives nothing, as do a bare prefix and a number too large for 64 bits.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

void PotPlacementService::RaiseNextIdAbove(const std::string& id) {
    const auto number = ParseIdNumber(id);
    // The largest number cannot be followed; the uniqueness check in TryPlace covers it.
    if (!number || *number == std::numeric_limits<std::int64_t>::max()) return;
    // The counter is only ever raised: with nextId_ at 3, "PlacedPot_7" moves it to 8 and
    // "PlacedPot_2" leaves it alone.
    if (*number + 1 > nextId_) nextId_ = *number + 1;
}

bool PotPlacementService::IsIdTaken(const std::string& id) const {
    for (const auto& pot : placedPots_) {
        if (PlantPot* p = pot.GetLive()) {
            if (const auto* identity = p->GetGameObject().GetComponent<SaveIdentity>();
                identity && identity->RuntimeId() == id) {
                return true;
            }
        }
    }
    // Kept records count as taken, or a new pot could share an id with one that returns on a later
    // load. A record without an id reads as empty and cannot match a prefixed id.
    for (const PlacedPotSaveData& record : unrestored_) {
        if (record.ObjectId.value_or(std::string()) == id) return true;
    }
    return false;
}

PlantPot* PotPlacementService::SpawnPot(const PlaceablePotItemConfig* item, const glm::vec3& position,
                                        const glm::quat& rotation) {
    Engine::GameObject* copy = factory_ ? factory_->Spawn(item->PotTemplate, position, rotation, nullptr) : nullptr;
    if (copy == nullptr) return nullptr;
    PlantPot* pot = copy->GetComponentInChildren<PlantPot>(true);
    // A template without a PlantPot is of no use here, so the copy is removed rather than left
    // standing in the scene.
    if (pot == nullptr) Engine::Destroy(*copy);
    return pot;
}

bool PotPlacementService::TryPlace(PotPlacementMarker* marker, const PlaceablePotItemConfig* item,
                                   Inventory::Inventory* inventory) {
    if (marker == nullptr || marker->IsOccupied() || item == nullptr || item->PotTemplate == nullptr ||
        inventory == nullptr) {
        return false;
    }
    // Spawning comes before payment, so a failed spawn costs the player nothing; if the item then
    // cannot be removed, the pot is destroyed from its root.
    PlantPot* pot = SpawnPot(item, marker->Position(), marker->Rotation());
    if (pot == nullptr) return false;
    if (!inventory->TryRemoveItem(item, 1)) {
        Engine::Destroy(pot->GetTransform().Root().GetGameObject());
        return false;
    }
    std::string id;
    do {
        id = IdPrefix + std::to_string(nextId_);
        // The counter moves on before the check: with nextId_ at 3 and "PlacedPot_3" taken, the
        // second pass tries "PlacedPot_4" and leaves 5 for the next pot.
        if (nextId_ < std::numeric_limits<std::int64_t>::max()) ++nextId_;
    } while (IsIdTaken(id) && nextId_ < std::numeric_limits<std::int64_t>::max());
    IdentityOf(*pot).SetId(id);
    pot->PrepareForPlacement();
    marker->SetOccupied(true);
    placedPots_.emplace_back(pot);
    // By now the pot has its id, is listed and occupies its marker, so a listener or a capture
    // started from here sees the finished placement.
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::PotPlacedSignal{item});
    if (saveRequests_ != nullptr) saveRequests_->RequestCheckpoint();
    return true;
}

std::vector<PotPlacementService::PlacedPotSaveData> PotPlacementService::Capture() {
    std::vector<PlacedPotSaveData> records;
    for (auto it = placedPots_.rbegin(); it != placedPots_.rend();) {
        PlantPot* pot = it->GetLive();
        if (pot == nullptr) {
            // Drops a dead reference while walking backwards. In [A, dead, C] the erase returns
            // C's position, and a reverse iterator built on that reads A next.
            it = decltype(it)(placedPots_.erase(std::next(it).base()));
            continue;
        }
        ++it;
        const auto* identity = pot->GetGameObject().GetComponent<SaveIdentity>();
        if (identity == nullptr) continue;
        PlacedPotSaveData record;
        const std::string id = identity->RuntimeId();
        record.ObjectId = id;
        const glm::vec3 position = pot->GetTransform().Position();
        const glm::quat rotation = pot->GetTransform().Rotation();
        record.Position = Infrastructure::Services::PlayerSaves::SerializableVector3(position);
        record.Rotation = Infrastructure::Services::PlayerSaves::SerializableQuaternion(rotation);
        record.PotState = pot->CaptureSave(id);
        records.push_back(std::move(record));
    }
    // Without these, saving after a failed restore would lose the pots for good.
    records.insert(records.end(), unrestored_.begin(), unrestored_.end());
    return records;
}

void PotPlacementService::Restore(const std::vector<PlacedPotSaveData>* saves, const PlaceablePotItemConfig* item) {
    for (const auto& pot : placedPots_) {
        if (PlantPot* p = pot.GetLive()) Engine::Destroy(p->GetTransform().Root().GetGameObject());
    }
    placedPots_.clear();
    unrestored_.clear();
    // Every marker is freed first, even when there are no saves, because the pots that held them
    // are gone.
    for (PotPlacementMarker* marker : Markers) {
        if (marker != nullptr) marker->SetOccupied(false);
    }
    if (saves == nullptr) return;

    for (const PlacedPotSaveData& record : *saves) {
        const std::string id = record.ObjectId.value_or(std::string());
        // Done before spawning, so the number of a record that fails to spawn is passed over too.
        RaiseNextIdAbove(id);
        PlantPot* pot = item != nullptr && item->PotTemplate != nullptr
                            ? SpawnPot(item, ToVector(record.Position), ToRotation(record.Rotation))
                            : nullptr;
        if (pot == nullptr) {
            Engine::Log::Error("Placed pot '" + id + "' could not be re-created: the pot item has no template it can spawn; its record is kept.");
            unrestored_.push_back(record);
            continue;
        }
        IdentityOf(*pot).SetId(id);
        pot->PrepareForPlacement();
        if (record.PotState) pot->RestoreSave(&*record.PotState);
        placedPots_.emplace_back(pot);

        // The pot claims the free marker closest to its saved position, with no distance limit.
        // For a pot at x 2 and markers at x 0 and x 3, the squared distances are 4 and 1, so the
        // second is taken. Markers claimed by earlier records are skipped, and a pot that finds
        // none free still stands.
        PotPlacementMarker* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        const glm::vec3 saved = ToVector(record.Position);
        for (PotPlacementMarker* marker : Markers) {
            if (marker == nullptr || marker->IsOccupied()) continue;
            const glm::vec3 d = marker->Position() - saved;
            const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
            if (distance < best) {
                best = distance;
                nearest = marker;
            }
        }
        if (nearest != nullptr) nearest->SetOccupied(true);
    }
}

std::vector<PlantPot*> PotPlacementService::PlacedPots() const {
    std::vector<PlantPot*> live;
    for (const auto& pot : placedPots_) {
        if (PlantPot* p = pot.GetLive()) live.push_back(p);
    }
    return live;
}

} // namespace Runtime::Shop
