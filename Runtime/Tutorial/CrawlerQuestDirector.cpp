/*
 * Runs the trader's watermelon gift that follows the tenth wave. A finished wave unlocks the
 * quest, which blocks further waves and pauses the clock; Update then asks for the trader's visit,
 * Claim hands over the item, and OnTraderClosed ends the visit and the hold. Flags in the saved
 * run state drive all of this, and quest steps and holds are rebuilt from them, so Start can
 * resume a loaded run at the right point.
 */
#include "Runtime/Tutorial/CrawlerQuestDirector.h"

#include <utility>

#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Tutorial/TraderGiftReferences.h"
#include "Runtime/Tutorial/TraderGiftRunState.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"

namespace Runtime::Tutorial {

using Infrastructure::Services::PlayerSaves::RunStateSaveData;
using Shop::MerchantVisitState;

CrawlerQuestDirector::CrawlerQuestDirector() = default;
CrawlerQuestDirector::~CrawlerQuestDirector() = default;

void CrawlerQuestDirector::Construct(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                     Infrastructure::Services::Save::ISaveRequestService* checkpoints,
                                     Infrastructure::Services::Quests::QuestController* quests,
                                     Inventory::Inventory* inventory,
                                     UI::Common::IGameplayNotificationService* notifications,
                                     Infrastructure::Services::GameSignals::IGameSignalBus* signals,
                                     Enemy::Spawning::IWaveAvailabilityGate* waveGate, Environment::IGameClock* clock) {
    saves_ = saves;
    checkpoints_ = checkpoints;
    quests_ = quests;
    inventory_ = inventory;
    notifications_ = notifications;
    signals_ = signals;
    waveGate_ = waveGate;
    clock_ = clock;
    if (signals_ != nullptr) {
        waveCompleted_ = signals_->Subscribe<GameSignals::WaveCompletedSignal>(
            [this](const GameSignals::WaveCompletedSignal& signal) { OnWaveCompleted(signal.WaveIndex); });
    }
}

bool CrawlerQuestDirector::CheckReferences() {
    TraderGiftReferences check("CrawlerQuestDirector", GetGameObject().Name());
    check.Require("Visit", Visit != nullptr);
    check.Require("Quest", Quest != nullptr);
    check.Require("CollectStep", CollectStep != nullptr);
    check.Require("DefendStep", DefendStep != nullptr);
    check.Require("Watermelon", Watermelon != nullptr);
    check.Require("WatermelonProduct", WatermelonProduct != nullptr);
    check.Require("TraderCatalog", TraderCatalog != nullptr);
    return check.Passed();
}

void CrawlerQuestDirector::Start() {
    // With a reference missing the director stays inert, since later code uses Visit and the quest
    // steps without testing them. A wave signal that comes before this point is ignored; the saved
    // waves are consulted below instead.
    operational_ = CheckReferences();
    if (!operational_) return;
    TraderGiftRunState::Ensure(saves_);
    visitChanged_ = Visit->StateChanged.Add([this](MerchantVisitState state) { OnVisitStateChanged(state); });
    const auto* waves = TraderGiftRunState::SavedWaves(saves_);
    // The numbers 10 and 11 correspond to the indices 9 and 10 in OnWaveCompleted, where waves
    // count from 0.
    if (TraderGiftRunState::HasFinishedWave(waves, 10)) Unlock();
    if (TraderGiftRunState::HasFinishedWave(waves, 11)) {
        if (RunStateSaveData* state = State()) state->CrawlerEncounterSurvived = true;
    }
    // Unlock may already have done this, but before the survived flag was set; the second pass can
    // finish the defend step. It also covers a quest that was unlocked in the save.
    RestoreQuestProgress();
    EnsureGiftHold();
}

// Both handlers capture this. The holds are given back so that the pause and the wave block do not
// outlast the director.
void CrawlerQuestDirector::OnDestroy() {
    waveCompleted_.Reset();
    visitChanged_.Reset();
    ReleaseHold();
}

RunStateSaveData* CrawlerQuestDirector::State() const { return TraderGiftRunState::Of(saves_); }

// True while the shovel gift is unlocked but not yet taken; the watermelon waits for it.
bool CrawlerQuestDirector::ShovelPending() const {
    const RunStateSaveData* state = State();
    return state != nullptr && state->ShovelQuestUnlocked && !state->ShovelClaimed;
}

// Called again for each later wave, so the previous flag is remembered: quest progress and hold
// are refreshed each time, but the message and checkpoint come only with the first unlock.
void CrawlerQuestDirector::Unlock() {
    RunStateSaveData* state = State();
    if (state == nullptr) return;
    const bool wasUnlocked = state->CrawlerQuestUnlocked;
    state->CrawlerQuestUnlocked = true;
    RestoreQuestProgress();
    EnsureGiftHold();
    if (wasUnlocked) return;
    Toast("Торговец возвращается с предупреждением. Забери бесплатный арбуз перед 11-й волной.");
    Checkpoint();
}

void CrawlerQuestDirector::RestoreQuestProgress() {
    const RunStateSaveData* state = State();
    if (state == nullptr || !state->CrawlerQuestUnlocked || quests_ == nullptr) return;
    quests_->StartQuest(Quest.get());
    // Only the current step moves, so these walk the quest forward in order.
    if (state->CrawlerGiftClaimed) CompleteStep(CollectStep.get());
    // Surviving the wave does not count until the gift is claimed. If the survived flag is already
    // set at that moment, one call completes both steps.
    if (state->CrawlerGiftClaimed && state->CrawlerEncounterSurvived) CompleteStep(DefendStep.get());
}

void CrawlerQuestDirector::CompleteStep(const Infrastructure::Services::Quests::QuestStepConfig* step) {
    // Jumps straight to the required amount. The caller has checked quests_, and CheckReferences
    // has covered the step.
    quests_->SetStep(Quest.get(), step, step->RequiredProgress);
}

// Can run every frame: each handle is taken only if none is held, so blocks and pauses do not pile
// up. A claimed gift stops new holds but does not release the current one, which lasts until the
// trader's window closes.
void CrawlerQuestDirector::EnsureGiftHold() {
    const RunStateSaveData* state = State();
    if (state == nullptr || !state->CrawlerQuestUnlocked || state->CrawlerGiftClaimed || state->IsGameOver) return;
    if (!waveBlock_ && waveGate_ != nullptr) waveBlock_ = waveGate_->Block(this);
    if (!clockPause_ && clock_ != nullptr) clockPause_ = clock_->AcquirePause(this);
}

void CrawlerQuestDirector::ReleaseHold() {
    // The member is emptied before Dispose runs, so a nested or repeated call finds nothing left
    // to release.
    if (clockPause_) std::exchange(clockPause_, nullptr)->Dispose();
    if (waveBlock_) std::exchange(waveBlock_, nullptr)->Dispose();
}

// Index 9 only unlocks the quest. Index 10 or higher unlocks it if needed and also records that
// the encounter was survived.
void CrawlerQuestDirector::OnWaveCompleted(int waveIndex) {
    if (!operational_ || waveIndex < 9) return;
    Unlock();
    RunStateSaveData* state = State();
    if (waveIndex <= 9 || state == nullptr) return;
    state->CrawlerEncounterSurvived = true;
    RestoreQuestProgress();
    Checkpoint();
}

void CrawlerQuestDirector::Update() {
    if (!operational_) return;
    const RunStateSaveData* state = State();
    // A finished run must not stay paused; EnsureGiftHold refuses to take the hold again while
    // IsGameOver is set.
    if (state == nullptr || state->IsGameOver) {
        ReleaseHold();
        return;
    }
    EnsureGiftHold();
    if (!state->CrawlerQuestUnlocked || state->CrawlerGiftClaimed) return;
    const bool leaving = Visit->State() == MerchantVisitState::Leaving;
    if (ShovelPending()) {
        // The shovel's trader comes first; keep the truck coming for the watermelon after it.
        if (!leaving) Visit->RequestGiftVisit(true);
        return;
    }
    // One request per visit: the flag is cleared when the trader is away. The shovel branch
    // returns before setting it, so this gift still makes its own request afterwards.
    if (visitRequested_ || leaving) return;
    visitRequested_ = true;
    Visit->RequestGiftVisit(true);
    // A trader who is already unloading, for instance right after handing over the shovel, may
    // raise no further change, so the announcement is made directly.
    if (Visit->State() == MerchantVisitState::Unloading) OnVisitStateChanged(MerchantVisitState::Unloading);
}

void CrawlerQuestDirector::OnVisitStateChanged(MerchantVisitState state) {
    if (state == MerchantVisitState::Unloading && CanClaim()) {
        Toast("Торговец у дороги. Подойди и забери арбуз — это подарок против ползуна.");
    } else if (state == MerchantVisitState::Away) {
        // The gift is still open: ask again on the next frame.
        visitRequested_ = false;
    }
}

// The gift can be taken only while the trader is unloading and no shovel is pending. Visit is
// tested because this does not check operational_ itself.
bool CrawlerQuestDirector::CanClaim() const {
    const RunStateSaveData* state = State();
    return state != nullptr && state->CrawlerQuestUnlocked && !state->CrawlerGiftClaimed && Visit != nullptr &&
           Visit->State() == MerchantVisitState::Unloading && !ShovelPending();
}

bool CrawlerQuestDirector::IsClaimed() const {
    const RunStateSaveData* state = State();
    return state != nullptr && state->CrawlerGiftClaimed;
}

std::string CrawlerQuestDirector::GiftDescription() const {
    return "Видел ползуна! Пули летят над ним. Бери арбуз: он бьёт сверху. Увидишь врага — посади на его линии.";
}

std::string CrawlerQuestDirector::ClaimedMessage() const {
    return "Арбуз получен! Дождись ползуна и посади растение на его линии.";
}

Shop::MerchantShopService* CrawlerQuestDirector::GetTraderShop(Shop::MerchantShopService& normalShop) {
    // Created at the first request and kept, so later calls return the same shop whatever
    // normalShop they pass. The director owns it.
    if (!traderShop_) traderShop_ = normalShop.CreateVisitShop(TraderCatalog.get());
    return traderShop_.get();
}

// The item is added before the flag is set. With no room in the inventory the gift stays open, the
// hold remains and the player can try again.
void CrawlerQuestDirector::Claim() {
    if (!operational_ || !CanClaim()) return;
    if (inventory_ == nullptr ||
        !inventory_->TryAdd(Watermelon.get(), 1, Config::Inventory::Item::ItemQuality::Common)) {
        Toast("Освободи одну ячейку в рюкзаке. Арбуз подождёт у торговца.");
        return;
    }
    // CanClaim has already established that the state exists.
    State()->CrawlerGiftClaimed = true;
    RestoreQuestProgress();
    // Requested after both the item and the flag have changed, so the checkpoint does not precede
    // either.
    Checkpoint();
    Toast("Арбуз получен! Дождись ползуна и посади растение на его линии.");
}

void CrawlerQuestDirector::OnTraderClosed() {
    // Closing the window without taking the gift changes nothing: the visit goes on and waves and
    // clock stay held.
    if (!operational_ || !IsClaimed()) return;
    // Waves and game time run again only now, with the watermelon in hand.
    Visit->CompleteGiftVisit();
    ReleaseHold();
}

void CrawlerQuestDirector::Checkpoint() {
    if (checkpoints_ != nullptr) checkpoints_->RequestCheckpoint();
}

void CrawlerQuestDirector::Toast(const std::string& text) {
    if (notifications_ != nullptr) notifications_->Show(text, ToastSeconds);
}

} // namespace Runtime::Tutorial
