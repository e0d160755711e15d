/*
 * Keeps save data in memory and counts save requests, so tests can see what a service wrote and
 * how it asked for saving. The two classes are independent: a request counted by one never
 * triggers a save in the other.
 */
#pragma once
#include <string>

#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"

// An in-memory save tree.
class MemorySaveService final : public Infrastructure::Services::PlayerSaves::IPlayerSaveService {
public:
    using PlayerSaveData = Infrastructure::Services::PlayerSaves::PlayerSaveData;
    using QuestProgressSaveData = Infrastructure::Services::PlayerSaves::QuestProgressSaveData;

    PlayerSaveData Tree;
    int Saves = 0;

    PlayerSaveData& Data() override { return Tree; }
    const PlayerSaveData& Data() const override { return Tree; }
    std::string SavePath() const override { return "memory"; }
    // Finds nothing even after GetOrCreateQuestProgress has added entries.
    QuestProgressSaveData* TryGetQuestProgress(const std::string&) override { return nullptr; }
    // Both ids are ignored and every call appends a blank entry, so asking twice for one quest
    // gives two entries.
    QuestProgressSaveData& GetOrCreateQuestProgress(const std::string&, const std::string&) override {
        Tree.QuestProgress->emplace_back(QuestProgressSaveData{});
        return *Tree.QuestProgress->back();
    }
    void Save() override { ++Saves; }
    void Reload() override {}
    // The tree is replaced in place, so references taken from Data() stay valid and see the blank
    // data. The Saves count is kept.
    void ResetSave() override { Tree = PlayerSaveData{}; }
};

// Counts the requests by kind.
class CountingSaveRequests final : public Infrastructure::Services::Save::ISaveRequestService {
public:
    int Regular = 0;
    int Checkpoints = 0;
    int Immediate = 0;

    // The request methods only count; none of them raises this event.
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind>& Requested() override { return requested_; }
    void RequestSave() override { ++Regular; }
    void RequestCheckpoint() override { ++Checkpoints; }
    void RequestImmediate() override { ++Immediate; }
    void Reset() { Regular = Checkpoints = Immediate = 0; }

private:
    Engine::Event<Infrastructure::Services::Save::SaveRequestKind> requested_;
};
