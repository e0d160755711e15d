/*
 * Checks when SaveRuntimeService writes, using plain seconds passed into each call instead of a
 * running clock. MarkDirty starts a delayed save, RequestImmediateSave asks for one at the next
 * Tick, and both Tick and SaveSnapshot capture through the provider before calling the save
 * service. The fakes count captures and successful writes separately, which tells a failed write
 * from an attempt that was never made. The last test covers SaveRequestService, which passes
 * requests on to its subscribed handlers.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Infrastructure/Services/Save/SaveRuntimeService.h"

namespace {

using namespace Infrastructure::Services::Save;
using Infrastructure::Services::PlayerSaves::PlayerSaveData;
using Infrastructure::Services::PlayerSaves::QuestProgressSaveData;

class FakeSaveService final : public Infrastructure::Services::PlayerSaves::IPlayerSaveService {
public:
    PlayerSaveData& Data() override { return data; }
    const PlayerSaveData& Data() const override { return data; }
    std::string SavePath() const override { return "player_save.v2.json"; }
    QuestProgressSaveData* TryGetQuestProgress(const std::string&) override { return nullptr; }
    QuestProgressSaveData& GetOrCreateQuestProgress(const std::string&, const std::string&) override {
        throw Engine::InvalidOperationError("not used");
    }
    void Save() override {
        // Throws before the write is recorded, so writes lists successes only, while the
        // provider's counter also includes failed attempts.
        if (failing) throw Engine::IoError("disk full");
        writes.push_back(data.Shop->Coins);
    }
    void Reload() override {}
    void ResetSave() override {}

    PlayerSaveData data;
    bool failing = false;
    // The captured coin count of every write.
    std::vector<int> writes;
};

class FakeStateProvider final : public ISaveGameStateProvider {
public:
    bool CanCaptureState() const override { return canCapture; }
    void CaptureState(PlayerSaveData& saveData) override {
        // Each capture stores its own number as the coin count, so a written value tells which
        // capture it came from. The callback runs while the capture is still in progress, which
        // lets a test call back into the service from there.
        saveData.Shop->Coins = ++captures;
        if (onCapture) onCapture();
    }
    void RestoreState(PlayerSaveData&) override {}

    bool canCapture = true;
    int captures = 0;
    std::function<void()> onCapture;
};

// The flag and the reason are set separately, so a blocker can veto without giving a usable
// reason.
class FakeBlocker final : public ISaveBlocker {
public:
    bool IsSaveBlocked() const override { return blocked; }
    std::string SaveBlockReason() const override { return reason; }

    bool blocked = false;
    std::string reason;
};

class SaveRuntimeServiceTest : public ::testing::Test {
protected:
    // The coordinator's defaults: 30 s interval, 0.25 s delay.
    SaveRuntimeService Make(float now = 0, std::vector<ISaveBlocker*> blockers = {}) {
        // now is where the interval starts counting. Make(-100) puts its end at -70, so only the
        // delay matters in that test; Make(0) allows the first regular write at 30.
        return SaveRuntimeService(&saves, &provider, 30.0f, 0.25f, std::move(blockers), now);
    }

    // Ticks every step from `from` up to `to`, returns the times at which a write happened.
    std::vector<float> TickAlong(SaveRuntimeService& runtime, float from, float to, float step = 0.05f) {
        std::vector<float> writtenAt;
        for (int i = 0;; ++i) {
            // The time is worked out from the step number, not by adding up steps, so rounding
            // errors do not pile up over hundreds of ticks.
            const float now = from + step * static_cast<float>(i);
            if (now > to) break;
            const std::size_t before = saves.writes.size();
            runtime.Tick(now);
            // A growing count marks a successful write. Ticks that were vetoed or failed leave no
            // time in the result.
            if (saves.writes.size() != before) writtenAt.push_back(now);
        }
        return writtenAt;
    }

    FakeSaveService saves;
    FakeStateProvider provider;
};

TEST_F(SaveRuntimeServiceTest, RegularRequestsWaitForTheIntervalSinceTheLastWrite) {
    auto runtime = Make(0);
    // The delay ends at 10.25 but the interval only at 30, and the later of the two decides. With
    // ticks 0.05 apart the write falls between 30 and 30.05.
    runtime.MarkDirty(10.0f);
    runtime.MarkDirty(10.1f);
    runtime.MarkDirty(10.2f);
    const auto writes = TickAlong(runtime, 10.0f, 45.0f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_GE(writes[0], 30.0f);
    EXPECT_LT(writes[0], 30.05f);
    EXPECT_FALSE(runtime.HasPendingSave());
}

TEST_F(SaveRuntimeServiceTest, RegularRequestsWaitForTheDelaySinceTheFirstUnsavedChange) {
    auto runtime = Make(-100); // the interval has long passed
    // The delay runs from the first mark: 10.0 + 0.25 gives 10.25. If each mark restarted it, the
    // write would come at 10.45, and steady changes could put it off again and again.
    runtime.MarkDirty(10.0f);
    runtime.MarkDirty(10.1f);
    runtime.MarkDirty(10.2f);
    const auto writes = TickAlong(runtime, 10.0f, 12.0f, 0.01f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_GE(writes[0], 10.25f);
    EXPECT_LT(writes[0], 10.26f);
}

TEST_F(SaveRuntimeServiceTest, AfterAWriteTheNextRegularWriteWaitsAFullInterval) {
    auto runtime = Make(-100);
    runtime.MarkDirty(1.0f);
    runtime.Tick(2.0f);
    ASSERT_EQ(saves.writes.size(), 1u);
    // The write at 2 restarts the interval, so this change waits until 32 although its own delay
    // ends at 3.25.
    runtime.MarkDirty(3.0f);
    const auto writes = TickAlong(runtime, 3.0f, 40.0f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_GE(writes[0], 32.0f);
    EXPECT_LT(writes[0], 32.05f);
}

TEST_F(SaveRuntimeServiceTest, WhileGameTimeStandsStillOnlyImmediateRequestsAreWritten) {
    auto runtime = Make(-100);
    runtime.MarkDirty(50.0f);
    // The delay would end at 50.25, which a clock standing at 50 never reaches, however many ticks
    // arrive.
    for (int frame = 0; frame < 100; ++frame) runtime.Tick(50.0f);
    EXPECT_TRUE(saves.writes.empty());
    runtime.RequestImmediateSave();
    runtime.Tick(50.0f);
    EXPECT_EQ(saves.writes.size(), 1u);
}

TEST_F(SaveRuntimeServiceTest, ImmediateRequestsAndFlushesAreWrittenAtTheNextTick) {
    auto runtime = Make(0);
    runtime.RequestImmediateSave();
    EXPECT_TRUE(runtime.HasPendingSave());
    // Only 0.01 seconds have passed, so the write shows that an immediate request skips both the
    // interval and the delay.
    runtime.Tick(0.01f);
    EXPECT_EQ(saves.writes.size(), 1u);

    // Pausing the app: the coordinator requests an immediate save and ticks at once.
    runtime.MarkDirty(1.0f);
    runtime.RequestImmediateSave();
    runtime.Tick(1.0f);
    EXPECT_EQ(saves.writes.size(), 2u);
    // The single write also covers the change marked before it, so no delayed save is left to
    // follow.
    EXPECT_FALSE(runtime.HasPendingSave());
}

TEST_F(SaveRuntimeServiceTest, TimingValuesAreClamped) {
    // Values below the limits are raised: the interval to 0.1 and the delay to 0.
    SaveRuntimeService runtime(&saves, &provider, 0.05f, -1.0f, {}, 0);
    EXPECT_FLOAT_EQ(runtime.AutoSaveInterval(), 0.1f);
    EXPECT_FLOAT_EQ(runtime.SaveDelay(), 0.0f);
    // Configure applies the same limits, and a delay of 2 is within them and stays as given.
    runtime.Configure(-5.0f, 2.0f);
    EXPECT_FLOAT_EQ(runtime.AutoSaveInterval(), 0.1f);
    EXPECT_FLOAT_EQ(runtime.SaveDelay(), 2.0f);

    // With the clamped interval the first regular write can come at 0.1 s.
    SaveRuntimeService quick(&saves, &provider, 0.05f, -1.0f, {}, 0);
    quick.MarkDirty(0.0f);
    const auto writes = TickAlong(quick, 0.0f, 1.0f, 0.01f);
    ASSERT_FALSE(writes.empty());
    // The tolerance allows for one tick of 0.01 seconds plus rounding.
    EXPECT_NEAR(writes[0], 0.1f, 0.011f);
}

TEST_F(SaveRuntimeServiceTest, ResetTimerDropsTheDelayedSaveAndRestartsTheInterval) {
    auto runtime = Make(-100);
    runtime.MarkDirty(5.0f);
    runtime.ResetTimer(5.1f);
    // Resetting cancels the scheduled write but does not claim the change was saved, so it still
    // counts as pending.
    EXPECT_TRUE(runtime.HasPendingSave());
    EXPECT_TRUE(TickAlong(runtime, 5.1f, 35.0f).empty()); // dirty, but no delayed save is pending
    // A new change schedules a write again. The interval restarted at 5.1 is over at 35.1, so the
    // delay decides and the write comes around 36.25.
    runtime.MarkDirty(36.0f);
    EXPECT_EQ(TickAlong(runtime, 36.0f, 37.0f).size(), 1u);
}

TEST_F(SaveRuntimeServiceTest, BlockersVetoSavingAndNameThemselves) {
    FakeBlocker drag, gameOver;
    // The null entry must be skipped. gameOver stands before drag, which matters below when both
    // of them block.
    auto runtime = Make(-100, {nullptr, &gameOver, &drag});
    EXPECT_FALSE(runtime.IsSaveBlocked());
    // Filled beforehand to show that the text is cleared when nothing blocks.
    std::string reason = "stale";
    EXPECT_FALSE(runtime.TryGetBlockReason(reason));
    EXPECT_EQ(reason, "");

    drag.blocked = true;
    drag.reason = "Inventory item is being dragged.";
    EXPECT_TRUE(runtime.IsSaveBlocked());
    EXPECT_EQ(runtime.BlockReason(), "Inventory item is being dragged.");
    EXPECT_FALSE(runtime.CanSaveNow());

    // Both block now, and the first in the list provides the answer. Its reason is blank, so its
    // class name is given instead of the reason drag could offer.
    gameOver.blocked = true;
    gameOver.reason = " ";
    EXPECT_EQ(runtime.BlockReason(), "FakeBlocker");
}

TEST_F(SaveRuntimeServiceTest, RequestsMadeWhileBlockedAreWrittenOnceTheBlockEnds) {
    FakeBlocker blocker;
    blocker.blocked = true;
    auto runtime = Make(-100, {&blocker});
    runtime.RequestImmediateSave();
    // The vetoed ticks must leave the request standing, because it is written later without being
    // made again.
    EXPECT_TRUE(TickAlong(runtime, 0.0f, 1.0f).empty());
    EXPECT_FALSE(runtime.SaveSnapshot(1.0f));
    blocker.blocked = false;
    runtime.Tick(1.0f);
    EXPECT_EQ(saves.writes.size(), 1u);

    // A regular request still waits for its delay after the block ends.
    blocker.blocked = true;
    // The write at 1 ended its interval at 31, so the expected 80.25 is this mark plus the delay.
    // The block neither shortens nor skips that wait.
    runtime.MarkDirty(80.0f);
    EXPECT_TRUE(TickAlong(runtime, 40.0f, 80.0f).empty());
    blocker.blocked = false;
    const auto writes = TickAlong(runtime, 80.0f, 81.0f, 0.01f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_GE(writes[0], 80.25f);
}

TEST_F(SaveRuntimeServiceTest, NothingIsSavedWithoutServiceProviderOrCapture) {
    SaveRuntimeService noService(nullptr, &provider, 30, 0.25f, {}, 0);
    SaveRuntimeService noProvider(&saves, nullptr, 30, 0.25f, {}, 0);
    // With either pointer null, Tick and SaveSnapshot have to give up before using it, even when
    // an immediate request is waiting.
    for (auto* runtime : {&noService, &noProvider}) {
        runtime->RequestImmediateSave();
        runtime->Tick(1.0f);
        EXPECT_FALSE(runtime->CanSaveNow());
        EXPECT_FALSE(runtime->SaveSnapshot(2.0f));
    }
    auto runtime = Make(0);
    provider.canCapture = false;
    runtime.RequestImmediateSave();
    runtime.Tick(1.0f);
    EXPECT_TRUE(saves.writes.empty());
    // A count of 0 means the provider is asked whether it can capture before it is told to.
    EXPECT_EQ(provider.captures, 0);
}

TEST_F(SaveRuntimeServiceTest, FailedSaveIsRetriedAfterTheIntervalAndLoggedOncePerRun) {
    Engine::CaptureLogScope log;
    auto runtime = Make(0);
    saves.failing = true;
    runtime.RequestImmediateSave();
    runtime.Tick(100.0f);
    EXPECT_EQ(provider.captures, 1);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "IoError: disk full"));

    runtime.MarkDirty(110.0f);
    // A failure at 100 blocks further attempts until 130, and even a fresh immediate request does
    // not shorten that. Otherwise a full disk would be tried again at every tick.
    runtime.RequestImmediateSave();
    TickAlong(runtime, 100.0f, 129.9f, 0.1f);
    EXPECT_EQ(provider.captures, 1); // no attempt before 130 s

    runtime.Tick(130.0f); // fails again, not logged again
    EXPECT_EQ(provider.captures, 2);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);

    // The second failure, at 130, moves the next attempt to 160, so the tick at 159 does nothing
    // although writing would work again. The old request is still pending and needs no repeat.
    saves.failing = false;
    runtime.Tick(159.0f);
    EXPECT_TRUE(saves.writes.empty());
    runtime.Tick(160.0f);
    EXPECT_EQ(saves.writes.size(), 1u);
    EXPECT_FALSE(runtime.HasPendingSave());

    // The success re-arms the log.
    saves.failing = true;
    runtime.RequestImmediateSave();
    runtime.Tick(161.0f);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 2u);
}

TEST_F(SaveRuntimeServiceTest, ASaveRequestedDuringCaptureDoesNotStartASecondWrite) {
    auto runtime = Make(0);
    // Starts as true, so the later check for false also proves that the callback ran.
    bool nestedResult = true;
    // Tries all three ways into a save from within a capture. Each must see that one is already
    // running, or captures would nest; one capture and one write are expected.
    provider.onCapture = [&] {
        runtime.RequestImmediateSave();
        nestedResult = runtime.SaveSnapshot(5.0f);
        runtime.Tick(5.0f);
    };
    EXPECT_TRUE(runtime.SaveSnapshot(5.0f));
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(saves.writes.size(), 1u);
    EXPECT_EQ(provider.captures, 1);
}

TEST(SaveRequestServiceTest, RequestsReachEveryHandlerInOrderWithTheirKind) {
    SaveRequestService requests;
    requests.RequestSave(); // no handler: nothing happens

    std::vector<std::pair<int, SaveRequestKind>> received;
    auto first = requests.Requested().Add([&](SaveRequestKind kind) { received.push_back({1, kind}); });
    const auto second = requests.Requested().Add([&](SaveRequestKind kind) { received.push_back({2, kind}); });
    requests.RequestSave();
    requests.RequestCheckpoint();
    // Detaches the first handler only, so the immediate request reaches handler 2 alone. That
    // gives 2 + 2 + 1 = 5 entries, in the order of subscription within each request.
    first.Reset();
    requests.RequestImmediate();

    const std::vector<std::pair<int, SaveRequestKind>> expected = {
        {1, SaveRequestKind::Regular},    {2, SaveRequestKind::Regular}, {1, SaveRequestKind::Checkpoint},
        {2, SaveRequestKind::Checkpoint}, {2, SaveRequestKind::Immediate}};
    EXPECT_EQ(received, expected);
}

} // namespace
