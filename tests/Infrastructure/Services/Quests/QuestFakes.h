/*
 * Stands in for the save services when quest code runs under test, so nothing reaches a disk. One
 * class hands out a save tree held in memory, which a test may fill before the controller reads
 * it; the other turns save requests into counters.
 */
#pragma once
#include <string>

#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"

// An in-memory save tree with the lookups the quest controller uses.
class FakePlayerSaveService final : public Infrastructure::Services::PlayerSaves::IPlayerSaveService {
public:
    using PlayerSaveData = Infrastructure::Services::PlayerSaves::PlayerSaveData;
    using QuestProgressSaveData = Infrastructure::Services::PlayerSaves::QuestProgressSaveData;

    PlayerSaveData Tree;

    PlayerSaveData& Data() override { return Tree; }
    const PlayerSaveData& Data() const override { return Tree; }
    std::string SavePath() const override { return "memory"; }
    QuestProgressSaveData* TryGetQuestProgress(const std::string& questId) override { return Find(questId); }
    QuestProgressSaveData& GetOrCreateQuestProgress(const std::string& questId, const std::string& questName) override {
        // A record that already exists keeps its progress and only takes the new name, so this
        // method never adds a second record for the same id.
        if (QuestProgressSaveData* found = Find(questId)) {
            found->QuestName = questName;
            return *found;
        }
        QuestProgressSaveData record;
        record.QuestId = questId;
        record.QuestName = questName;
        Tree.QuestProgress->push_back(record);
        // Refers to the element in the tree, not to the local record, so what the caller writes
        // stays in the save.
        return *Tree.QuestProgress->back();
    }
    void Save() override {}
    void Reload() override {}
    void ResetSave() override {}

    // Passes over empty entries and returns the first match, or null when there is none.
    QuestProgressSaveData* Find(const std::string& questId) {
        for (auto& record : *Tree.QuestProgress) {
            if (record && record->QuestId == questId) return &*record;
        }
        return nullptr;
    }
};

// Counts the requests by kind.
class FakeSaveRequestService final : public Infrastructure::Services::Save::ISaveRequestService {
public:
    int Regular = 0;
    int Checkpoints = 0;
    int Immediate = 0;
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind> RequestedEvent;
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind>& Requested() override { return RequestedEvent; }
    void RequestSave() override { ++Regular; }
    void RequestCheckpoint() override { ++Checkpoints; }
    void RequestImmediate() override { ++Immediate; }
};
