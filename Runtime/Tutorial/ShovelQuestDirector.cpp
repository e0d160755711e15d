/*
 * Moves the gift forward through three saved flags, ShovelQuestUnlocked, ShovelDelivered and
 * ShovelClaimed, and requests a checkpoint when one is first set. A wave signal or the save read
 * in Start unlocks it; Update then asks the truck for a gift visit, whose Unloading state counts
 * as delivery. Claim puts the shovel into the inventory, and closing the trader afterwards
 * completes the visit. Construct has to run before Start, and until Start has checked the
 * references, Update, Claim and the wave signal do nothing. The flags are read from the save on
 * each call, so a loaded run resumes where it stopped.
 */
#include "Runtime/Tutorial/ShovelQuestDirector.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Tutorial/TraderGiftReferences.h"
#include "Runtime/Tutorial/TraderGiftRunState.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::UI::Windows { class MainWindow; }

namespace Runtime::Tutorial {

using Infrastructure::Services::PlayerSaves::RunStateSaveData;
using Shop::MerchantVisitState;

// Defined here because destroying traderShop_ needs the complete MerchantShopService, which this
// file includes.
ShovelQuestDirector::ShovelQuestDirector() = default;
ShovelQuestDirector::~ShovelQuestDirector() = default;

void ShovelQuestDirector::Construct(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                    Infrastructure::Services::Save::ISaveRequestService* checkpoints,
                                    Infrastructure::Services::Quests::QuestController* quests,
                                    Inventory::Inventory* inventory, UI::Windows::IWindowsController* windows,
                                    UI::Common::IGameplayNotificationService* notifications,
                                    Infrastructure::Services::GameSignals::IGameSignalBus* signals) {
    saves_ = saves;
    checkpoints_ = checkpoints;
    quests_ = quests;
    inventory_ = inventory;
    windows_ = windows;
    notifications_ = notifications;
    signals_ = signals;
    if (signals_ != nullptr) {
        waveCompleted_ = signals_->Subscribe<GameSignals::WaveCompletedSignal>([this](const GameSignals::WaveCompletedSignal& signal) {
            // Index 3 is ignored and 4 is the first to unlock. Later waves pass too, but Unlock
            // returns early once the flag is set.
            if (operational_ && signal.WaveIndex > 3) Unlock();
        });
    }
}

bool ShovelQuestDirector::CheckReferences() {
    TraderGiftReferences check("ShovelQuestDirector", GetGameObject().Name());
    check.Require("Visit", Visit != nullptr);
    check.Require("Quest", Quest != nullptr);
    check.Require("CollectStep", CollectStep != nullptr);
    check.Require("Shovel", Shovel != nullptr);
    check.Require("ShovelProduct", ShovelProduct != nullptr);
    check.Require("TraderCatalog", TraderCatalog != nullptr);
    check.Require("Intro", Intro != nullptr);
    return check.Passed();
}

void ShovelQuestDirector::Start() {
    // Comes before the reference check so that the button is hidden even when the quest stays
    // idle.
    if (GiftButton != nullptr) GiftButton->GetGameObject().SetActive(false);
    operational_ = CheckReferences();
    if (!operational_) return;
    visitChanged_ = Visit->StateChanged.Add([this](MerchantVisitState state) { OnVisitStateChanged(state); });
    // Unlock gives up without a run-state record, so the record has to exist before the saved
    // waves are looked at.
    TraderGiftRunState::Ensure(saves_);
    // Covers a save whose fifth wave is already completed but whose unlock flag was never stored.
    if (TraderGiftRunState::HasFinishedFifthWave(TraderGiftRunState::SavedWaves(saves_))) Unlock();
    Refresh();
}

void ShovelQuestDirector::OnDestroy() {
    waveCompleted_.Reset();
    visitChanged_.Reset();
}

RunStateSaveData* ShovelQuestDirector::State() const { return TraderGiftRunState::Of(saves_); }

void ShovelQuestDirector::Unlock() {
    RunStateSaveData* state = State();
    if (state == nullptr || state->ShovelQuestUnlocked) return;
    state->ShovelQuestUnlocked = true;
    Checkpoint();
}

void ShovelQuestDirector::Update() {
    if (!operational_) return;
    RunStateSaveData* state = State();
    if (state == nullptr || state->IsGameOver) return;
    // visitRequested_ is not saved, so a run loaded between unlock and claim asks for the truck
    // again.
    if (state->ShovelQuestUnlocked && !state->ShovelClaimed && !visitRequested_) {
        // Once a scene: the truck keeps the request until the gift visit is completed.
        visitRequested_ = true;
        Visit->RequestGiftVisit(false);
        // A truck that is already unloading may raise no further change, and a delivery stored in
        // the save still needs its quest started, so both cases are handled here directly.
        if (state->ShovelDelivered || Visit->State() == MerchantVisitState::Unloading) OnDelivered();
    }
    Refresh();
    // Retried each frame until the intro is acknowledged, a flag this class only reads. While
    // another window, such as the trader's, is current, the intro waits.
    if (state->ShovelClaimed && !state->ShovelIntroAcknowledged && windows_ != nullptr && IsHudCurrent()) {
        windows_->Open(Intro);
    }
}

// The caller must have checked windows_ for null.
bool ShovelQuestDirector::IsHudCurrent() {
    const UI::Windows::IWindow* current = windows_->CurrentWindow();
    if (current == nullptr) return false;
    // Exactly the HUD's class, no subclass; the name is compared once per window class.
    const std::type_info& type = typeid(*current);
    // typeid would need MainWindow's full definition, which this file only declares, so names are
    // compared. Should one class have two type_info addresses, the cost is just another name
    // comparison.
    if (&type != lastWindowClass_) {
        static const std::string hud = Engine::TypeNameOf<UI::Windows::MainWindow>();
        lastWindowClass_ = &type;
        lastWindowWasHud_ = Engine::DemangledName(type) == hud;
    }
    return lastWindowWasHud_;
}

void ShovelQuestDirector::OnVisitStateChanged(MerchantVisitState state) {
    if (state != MerchantVisitState::Unloading) return;
    const RunStateSaveData* run = State();
    // Without the claimed check, a truck unloading on a later visit would start the quest again.
    if (run != nullptr && run->ShovelQuestUnlocked && !run->ShovelClaimed) OnDelivered();
}

void ShovelQuestDirector::OnDelivered() {
    RunStateSaveData* state = State();
    if (state == nullptr) return;
    // Read before the flag is set: the quest is started on repeat calls as well, but the toast and
    // checkpoint belong to the first delivery.
    const bool wasDelivered = state->ShovelDelivered;
    state->ShovelDelivered = true;
    if (quests_ != nullptr) quests_->StartQuest(Quest.get());
    if (wasDelivered) return;
    Toast("Торговец привёз лопату. Подойди к грузовику и забери подарок.");
    Checkpoint();
}

// Says nothing about free inventory space, so Claim can still fail after this returns true.
bool ShovelQuestDirector::CanClaim() const {
    const RunStateSaveData* state = State();
    return state != nullptr && state->ShovelDelivered && !state->ShovelClaimed;
}

bool ShovelQuestDirector::IsClaimed() const {
    const RunStateSaveData* state = State();
    return state != nullptr && state->ShovelClaimed;
}

std::string ShovelQuestDirector::GiftDescription() const {
    return "Подарок торговца за пять отбитых волн. Выкопанные лопатой растения исчезают навсегда.";
}

std::string ShovelQuestDirector::ClaimedMessage() const { return "Лопата получена!"; }

// The shop is built from the first normalShop passed in and then reused, so later arguments have
// no effect. This object owns it; callers get a borrowed pointer.
Shop::MerchantShopService* ShovelQuestDirector::GetTraderShop(Shop::MerchantShopService& normalShop) {
    if (!traderShop_) traderShop_ = normalShop.CreateVisitShop(TraderCatalog.get());
    return traderShop_.get();
}

void ShovelQuestDirector::Claim() {
    RunStateSaveData* state = State();
    if (!operational_ || state == nullptr || !state->ShovelDelivered || state->ShovelClaimed) return;
    // The item goes in before any flag changes, so a full inventory leaves the gift claimable and
    // the player can try again. A missing inventory takes the same path.
    if (inventory_ == nullptr ||
        !inventory_->TryAdd(Shovel.get(), 1, Config::Inventory::Item::ItemQuality::Common)) {
        Toast("Освободи одну ячейку в рюкзаке. Лопата подождёт у торговца.");
        return;
    }
    state->ShovelClaimed = true;
    // Setting the progress to the full required amount finishes the step in one go. CollectStep is
    // not null here because operational_ is true.
    if (quests_ != nullptr) quests_->SetStep(Quest.get(), CollectStep.get(), CollectStep->RequiredProgress);
    Checkpoint();
    Toast("Лопата получена. Закрой окно торговца, чтобы узнать, как ей пользоваться.");
    Refresh();
}

// Closing the trader without taking the gift leaves the visit uncompleted, so the shovel can still
// be collected.
void ShovelQuestDirector::OnTraderClosed() {
    if (!operational_ || !IsClaimed()) return;
    Visit->CompleteGiftVisit();
}

// Also called from Update, so a button switched on elsewhere is hidden again while the quest runs.
void ShovelQuestDirector::Refresh() {
    if (GiftButton != nullptr) GiftButton->GetGameObject().SetActive(false);
}

void ShovelQuestDirector::Checkpoint() {
    if (checkpoints_ != nullptr) checkpoints_->RequestCheckpoint();
}

void ShovelQuestDirector::Toast(const std::string& text) {
    if (notifications_ != nullptr) notifications_->Show(text, ToastSeconds);
}

} // namespace Runtime::Tutorial
