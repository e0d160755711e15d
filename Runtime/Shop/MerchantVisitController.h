#pragma once
#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "Config/Shop/MerchantScheduleConfig.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Shop/IMerchantDeliveryArrivalService.h"

namespace Engine { class GameObject; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Save {
class ISaveRequestService;
class ISaveRestoreSource;
} // namespace Infrastructure::Services::Save
namespace Runtime::Enemy::Spawning { class IWaveAvailabilityGate; class WaveDirector; }
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::UI::Common { class IGameplayNotificationService; }

namespace Runtime::Shop {

class MerchantShopService;

enum class MerchantVisitState { Away = 0, WaitingForSafeMoment = 1, Arriving = 2, Unloading = 3, Leaving = 4 };

// The delivery truck. When an order falls due it holds the waves back, waits for a quiet
// moment between them, drives up to the chest, unloads and drives off. It also brings the
// gift quests' traders, and its daily evaluation rolls the shop's stock.
class MerchantVisitController final : public Engine::Behaviour, public IMerchantDeliveryArrivalService {
public:
    static constexpr float NoticeSeconds = 2.5f;

    // Set by the scene builder.
    std::shared_ptr<const Config::Shop::MerchantScheduleConfig> Schedule;
    Engine::GameObject* VehicleRoot = nullptr;
    // The scene's save coordinator, when it has one: the schedule is first evaluated once a
    // loaded save has been restored, so a continued game never sees the scene's first day.
    Infrastructure::Services::Save::ISaveRestoreSource* SaveRestore = nullptr;

    Engine::Event<MerchantVisitState> StateChanged;

    MerchantVisitController();
    ~MerchantVisitController() override;

    // The notices are optional.
    void Construct(Environment::GameCalendar* calendar, Enemy::Spawning::IWaveAvailabilityGate* waveGate,
                   Enemy::Spawning::WaveDirector* waveDirector, MerchantShopService* shop,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                   UI::Common::IGameplayNotificationService* notifications);
    // The wave phase the truck waits on, in place of the director's; for tests of the truck alone.
    void UseWavePhase(std::function<Enemy::Spawning::WaveLoopPhase()> phase,
                      Engine::Event<Enemy::Spawning::WaveLoopPhase, int>* phaseChanged);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    MerchantVisitState State() const { return state_; }
    bool HoldsWaveBlock() const { return waveBlock_ != nullptr; }
    // False until the first evaluation may run: before a loaded save is restored.
    bool IsScheduleLive() const { return scheduleLive_; }

    bool RequestImmediateArrival() override;
    void RequestGiftVisit(bool allowDuringWave);
    void CompleteGiftVisit();

private:
    void BeginEvaluating();
    void EvaluateSchedule();
    bool IsSafeToArrive() const;
    void BeginArrival();
    void BeginUnloading();
    void BeginLeaving();
    void FinishLeaving();
    void StopTransition();
    void SetState(MerchantVisitState state);
    void ReleaseWaveBlock();
    Engine::Routine MoveVehicle(glm::vec3 from, glm::vec3 to, float duration, std::function<void()> completed);
    Engine::Routine WaitAndLeave();

    Environment::GameCalendar* calendar_ = nullptr;
    Enemy::Spawning::IWaveAvailabilityGate* waveGate_ = nullptr;
    MerchantShopService* shop_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    UI::Common::IGameplayNotificationService* notifications_ = nullptr;
    std::function<Enemy::Spawning::WaveLoopPhase()> wavePhase_;
    Engine::Event<Enemy::Spawning::WaveLoopPhase, int>* wavePhaseChanged_ = nullptr;

    Engine::Lease waveBlock_;
    glm::vec3 parkedLocalPosition_{0.0f};
    Engine::RoutineHandle transitionRoutine_;
    int lastPublishedAvailabilityDay_ = 0;
    bool immediateArrivalRequested_ = false;
    bool giftVisitRequested_ = false;
    bool giftMayArriveDuringWave_ = false;
    bool scheduleLive_ = false;
    MerchantVisitState state_ = MerchantVisitState::Away;
    Engine::Subscription calendarChanged_;
    Engine::Subscription dayStarted_;
    Engine::Subscription phaseChanged_;
    Engine::Subscription saveRestored_;
};

} // namespace Runtime::Shop
