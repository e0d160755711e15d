#pragma once
#include <string>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::PlayerSaves {

// Owns the one save tree of the scene and the file behind it.
class IPlayerSaveService {
public:
    virtual ~IPlayerSaveService() = default;

    // The tree, shared by reference. Reload and ResetSave replace its contents in place.
    virtual PlayerSaveData& Data() = 0;
    virtual const PlayerSaveData& Data() const = 0;
    virtual std::string SavePath() const = 0;
    // The quest's record; null for a blank id or when the quest has none.
    virtual QuestProgressSaveData* TryGetQuestProgress(const std::string& questId) = 0;
    // The quest's record, appended when missing. The reference lives until the quest
    // list changes or the tree is replaced.
    virtual QuestProgressSaveData& GetOrCreateQuestProgress(const std::string& questId,
                                                            const std::string& questName) = 0;
    // Validates and writes the tree; throws (after reporting) when that fails.
    virtual void Save() = 0;
    // Loads the tree again through the fall-back chain; never throws.
    virtual void Reload() = 0;
    // A fresh tree, and the save files deleted; throws (after reporting) when deleting fails.
    virtual void ResetSave() = 0;
    // Where the save was kept aside when the last load could not read it and started a new
    // game; empty otherwise. Cleared by the call, so the player is told once.
    virtual std::string TakeUnreadableSaveCopy() { return {}; }
    // The tree was read from a save file (current, previous or legacy), not made fresh.
    virtual bool HasLoadedSave() const { return false; }
};

} // namespace Infrastructure::Services::PlayerSaves
