/*
 * Drives the delivery truck through a visit: away, perhaps waiting for a safe moment, arriving,
 * unloading, leaving and away again. EvaluateSchedule is the single decision point, run on
 * calendar events, on requests and, while waiting, on wave phase changes; it also restocks the
 * shop and announces the day. Once a visit begins, routines carry it on, each ending by calling
 * the next step. A block on the wave gate is held from the decision to come until the truck is
 * gone, except that gift visits give it back on unloading. Construct must precede Start.
 */
#include "Runtime/Shop/MerchantVisitController.h"

#include <algorithm>

#include "Engine/Core/Errors.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Infrastructure/Services/Save/ISaveRestoreSource.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameSignals/MerchantShopAvailableSignal.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"

namespace Runtime::Shop {

using Enemy::Spawning::WaveLoopPhase;

MerchantVisitController::MerchantVisitController() = default;
MerchantVisitController::~MerchantVisitController() = default;

// Only stores the services; Start checks the required ones. The notifications may be null, and so
// may the wave director, in which case UseWavePhase can supply the phase, but before Start, which
// subscribes to it.
void MerchantVisitController::Construct(Environment::GameCalendar* calendar, Enemy::Spawning::IWaveAvailabilityGate* waveGate,
                                        Enemy::Spawning::WaveDirector* waveDirector, MerchantShopService* shop,
                                        Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                        Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                        UI::Common::IGameplayNotificationService* notifications) {
    calendar_ = calendar;
    waveGate_ = waveGate;
    shop_ = shop;
    signalBus_ = signalBus;
    saveRequests_ = saveRequests;
    notifications_ = notifications;
    if (waveDirector != nullptr) {
        UseWavePhase([waveDirector] { return waveDirector->Phase(); }, &waveDirector->PhaseChanged);
    }
}

void MerchantVisitController::UseWavePhase(std::function<WaveLoopPhase()> phase,
                                           Engine::Event<WaveLoopPhase, int>* phaseChanged) {
    wavePhase_ = std::move(phase);
    wavePhaseChanged_ = phaseChanged;
}

void MerchantVisitController::Awake() {
    if (!Schedule || VehicleRoot == nullptr) {
        throw Engine::InvalidOperationError("MerchantVisitController requires schedule and vehicle root.");
    }
    // The position set in the scene is the stopping point, read before the truck is ever moved.
    parkedLocalPosition_ = VehicleRoot->GetTransform().LocalPosition();
    VehicleRoot->SetActive(false);
}

void MerchantVisitController::Start() {
    if (calendar_ == nullptr || waveGate_ == nullptr || shop_ == nullptr || signalBus_ == nullptr || saveRequests_ == nullptr) {
        throw Engine::InvalidOperationError("MerchantVisitController was not given its services.");
    }
    calendarChanged_ = calendar_->Changed.Add([this] { EvaluateSchedule(); });
    dayStarted_ = calendar_->DayStarted.Add([this](int) { EvaluateSchedule(); });
    if (wavePhaseChanged_ != nullptr) {
        phaseChanged_ = wavePhaseChanged_->Add([this](WaveLoopPhase, int) {
            // Other states either have no visit pending or are already past the safety check.
            if (state_ == MerchantVisitState::WaitingForSafeMoment) EvaluateSchedule();
        });
    }
    // Evaluated now, the scene's initial day would be restocked and announced before the
    // loaded one: a continued game waits for its save.
    if (SaveRestore != nullptr && SaveRestore->IsRestorePending()) {
        saveRestored_ = SaveRestore->Restored().Add([this] {
            // The subscription drops itself first, so a later restore does not start evaluation
            // again.
            saveRestored_.Reset();
            BeginEvaluating();
        });
        return;
    }
    BeginEvaluating();
}

void MerchantVisitController::BeginEvaluating() {
    scheduleLive_ = true;
    EvaluateSchedule();
}

void MerchantVisitController::OnDestroy() {
    // Subscriptions go first, so an event raised while the block is released cannot call back into
    // this object.
    calendarChanged_.Reset();
    dayStarted_.Reset();
    phaseChanged_.Reset();
    saveRestored_.Reset();
    ReleaseWaveBlock();
}

// True means the request was accepted, not that the truck has come. The flag ignores the wave
// phase and stays set until an order is delivered.
bool MerchantVisitController::RequestImmediateArrival() {
    if (shop_ == nullptr || !shop_->HasPendingDelivery()) return false;
    immediateArrivalRequested_ = true;
    EvaluateSchedule();
    return true;
}

void MerchantVisitController::RequestGiftVisit(bool allowDuringWave) {
    giftVisitRequested_ = true;
    // Permission is sticky: a request with true followed by one with false still allows arrival
    // during a wave, until CompleteGiftVisit clears it.
    giftMayArriveDuringWave_ = giftMayArriveDuringWave_ || allowDuringWave;
    // The truck now stays until the gift is completed, which has no time limit, so waves are not
    // held back meanwhile.
    if (state_ == MerchantVisitState::Unloading) ReleaseWaveBlock();
    EvaluateSchedule();
}

void MerchantVisitController::CompleteGiftVisit() {
    giftVisitRequested_ = false;
    giftMayArriveDuringWave_ = false;
    // Leaves at once, without serving out UnloadingDuration. If the truck is still arriving, it
    // carries on and unloads as an ordinary visit.
    if (state_ == MerchantVisitState::Unloading) BeginLeaving();
}

void MerchantVisitController::EvaluateSchedule() {
    // Requests made before then are kept and honoured by the first evaluation.
    if (!scheduleLive_ || calendar_ == nullptr || shop_ == nullptr) return;
    // A request lets the truck come even on a day when the shop is closed.
    const bool requested = immediateArrivalRequested_ || giftVisitRequested_;
    if (!shop_->IsShopAvailable() && !requested) return;
    if (shop_->IsShopAvailable()) {
        const int day = calendar_->DayIndex();
        // Restocking comes before the signal, so listeners find the day's stock in place.
        if (shop_->RestockForDay(day)) saveRequests_->RequestCheckpoint();
        // Tracked apart from restocking, because a loaded day may already have its stock and still
        // need announcing.
        if (day != lastPublishedAvailabilityDay_) {
            lastPublishedAvailabilityDay_ = day;
            signalBus_->Publish(GameSignals::MerchantShopAvailableSignal{day});
        }
    }
    const bool wanted = shop_->IsDeliveryDue() || immediateArrivalRequested_ || giftVisitRequested_;
    if (wanted) {
        // A visit under way is never restarted, and returning here also keeps a gift visit from
        // taking back the block it released.
        if (state_ == MerchantVisitState::Arriving || state_ == MerchantVisitState::Unloading ||
            state_ == MerchantVisitState::Leaving) {
            return;
        }
        // Taken before the safety check, so the hold is already in place while the truck waits;
        // repeated evaluations keep the same lease.
        if (!waveBlock_) waveBlock_ = waveGate_->Block(this);
        if (IsSafeToArrive()) {
            BeginArrival();
        } else {
            SetState(MerchantVisitState::WaitingForSafeMoment);
        }
        return;
    }
    // Nothing is wanted any more, for example when a gift was completed while the truck waited and
    // no order is due.
    if (state_ == MerchantVisitState::WaitingForSafeMoment) {
        SetState(MerchantVisitState::Away);
        ReleaseWaveBlock();
    }
}

bool MerchantVisitController::IsSafeToArrive() const {
    if (immediateArrivalRequested_ || (giftVisitRequested_ && giftMayArriveDuringWave_)) return true;
    // Without a phase source the phase counts as None, so arrival is not delayed.
    const WaveLoopPhase phase = wavePhase_ ? wavePhase_() : WaveLoopPhase::None;
    return phase == WaveLoopPhase::None || phase == WaveLoopPhase::WaitingForStart || phase == WaveLoopPhase::Completed;
}

void MerchantVisitController::BeginArrival() {
    StopTransition();
    VehicleRoot->SetActive(true);
    // With the stop at x = 0 and an offset of 20, the truck comes in from 20 and later leaves
    // towards -20, driving through instead of backing out.
    const glm::vec3 from = parkedLocalPosition_ + Schedule->HiddenLocalOffset;
    VehicleRoot->GetTransform().SetLocalPosition(from);
    SetState(MerchantVisitState::Arriving);
    transitionRoutine_ = StartRoutine(MoveVehicle(from, parkedLocalPosition_, Schedule->ArrivalDuration, [this] { BeginUnloading(); }));
}

void MerchantVisitController::BeginUnloading() {
    // This runs inside the finishing move routine, so its handle is dropped to keep a later
    // StopTransition from acting on it.
    transitionRoutine_ = {};
    SetState(MerchantVisitState::Unloading);
    if (giftVisitRequested_) ReleaseWaveBlock();
    if (shop_->TryDeliverPendingOrder() == MerchantDeliveryResult::Delivered) {
        // Cleared only on a real delivery; the gift flags are left for CompleteGiftVisit.
        immediateArrivalRequested_ = false;
        if (notifications_ != nullptr) notifications_->Show("Грузовик доставил заказ в сундук у дороги.", NoticeSeconds);
    }
    transitionRoutine_ = StartRoutine(WaitAndLeave());
}

Engine::Routine MerchantVisitController::WaitAndLeave() {
    float waited = 0.0f;
    while (true) {
        // The count stands still during a gift visit. CompleteGiftVisit ends it through
        // BeginLeaving, which stops this routine.
        if (!giftVisitRequested_) {
            if (waited >= Schedule->UnloadingDuration) break;
            waited += Engine::Time::DeltaTime();
        }
        co_await Engine::NextFrame();
    }
    // Cleared first, because BeginLeaving calls StopTransition and would otherwise stop the
    // routine it is being called from.
    transitionRoutine_ = {};
    BeginLeaving();
}

void MerchantVisitController::BeginLeaving() {
    // Makes a second call harmless, so a departure in progress is not started over.
    if (state_ == MerchantVisitState::Away || state_ == MerchantVisitState::Leaving) return;
    StopTransition();
    SetState(MerchantVisitState::Leaving);
    const glm::vec3 from = VehicleRoot->GetTransform().LocalPosition();
    transitionRoutine_ = StartRoutine(MoveVehicle(from, parkedLocalPosition_ - Schedule->HiddenLocalOffset,
                                                  Schedule->DepartureDuration, [this] { FinishLeaving(); }));
}

void MerchantVisitController::FinishLeaving() {
    transitionRoutine_ = {};
    VehicleRoot->SetActive(false);
    // Put back at the stop while hidden, ready for the next visit.
    VehicleRoot->GetTransform().SetLocalPosition(parkedLocalPosition_);
    SetState(MerchantVisitState::Away);
    ReleaseWaveBlock();
    // Requested last, when the truck is away and the block is released.
    saveRequests_->RequestCheckpoint();
}

// The arguments are taken by value because the coroutine outlives the call that starts it.
Engine::Routine MerchantVisitController::MoveVehicle(glm::vec3 from, glm::vec3 to, float duration,
                                                     std::function<void()> completed) {
    Engine::Transform& vehicle = VehicleRoot->GetTransform();
    // A duration of 0 or less skips the animation and places the truck at its goal at once.
    if (duration > 0.0f) {
        float elapsed = 0.0f;
        while (elapsed < duration) {
            elapsed += Engine::Time::DeltaTime();
            const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
            // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time
            // exactly 0.5.
            const float s = t * t * (3.0f - 2.0f * t);
            vehicle.SetLocalPosition(from + (to - from) * s);
            co_await Engine::NextFrame();
        }
    }
    vehicle.SetLocalPosition(to);
    // Called last, since it may start the next routine and store its handle.
    completed();
}

void MerchantVisitController::StopTransition() {
    if (transitionRoutine_) StopRoutine(transitionRoutine_);
    transitionRoutine_ = {};
}

void MerchantVisitController::SetState(MerchantVisitState state) {
    // Repeated evaluations while waiting therefore raise no further events.
    if (state_ == state) return;
    state_ = state;
    StateChanged.Raise(state);
}

void MerchantVisitController::ReleaseWaveBlock() {
    if (!waveBlock_) return;
    // The member is emptied before Dispose, so a nested call finds no block and returns, and a
    // block taken during Dispose is not lost.
    auto lease = std::move(waveBlock_);
    waveBlock_.reset();
    lease->Dispose();
}

} // namespace Runtime::Shop
