#pragma once
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/UI/Guidance/ITutorialGuidanceService.h"
#include "Runtime/UI/Guidance/TutorialGuidanceTarget.h"

namespace Engine { class Camera; }
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
} // namespace Infrastructure::Services::Quests
namespace Runtime::UI::Windows {
class IWindow;
class IWindowsController;
} // namespace Runtime::UI::Windows

namespace Runtime::UI::Guidance {

class TutorialGuidanceOverlay;

// Keeps the registry of guidance groups, stores which points show and has the overlay
// draw the current step's visible points while the HUD window is the current window.
class TutorialGuidanceController : public Engine::Behaviour, public ITutorialGuidanceService {
public:
    static constexpr const char* WorldCameraId = "PlayerCamera";

    // Set by the scene builder.
    Engine::WeakRef<TutorialGuidanceOverlay> Overlay;

    void Construct(Infrastructure::Services::Quests::QuestController* questController,
                   Windows::IWindowsController* windowsController);
    void OnInject(Engine::DI::Container& container) override;

    void Register(QuestGuidanceGroup* group) override;
    void Unregister(QuestGuidanceGroup* group) override;
    void GetPoints(const Infrastructure::Services::Quests::QuestStepConfig* step,
                   std::vector<GuidancePoint*>& results) override;
    void ConfigureStep(const Infrastructure::Services::Quests::QuestStepConfig* step,
                       const VisibilityRule& isVisible) override;

    // Only while the current window is exactly the HUD window.
    bool CanShowGuidance() const;
    void Refresh(const Infrastructure::Services::Quests::QuestStepConfig* step);
    void RefreshCurrentStep();
    // Registered groups in registration order; destroyed ones read as missing.
    std::vector<QuestGuidanceGroup*> Groups() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void RefreshWhenReady();
    void HideAll();
    Infrastructure::Services::Quests::QuestController* Quests() const;
    Windows::IWindowsController* Windows() const;
    Engine::Routine StartUp();

    std::vector<Engine::WeakRef<QuestGuidanceGroup>> groups_;
    std::vector<GuidancePoint*> points_;
    std::vector<TutorialGuidanceTarget> markerTargets_;
    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> questController_;
    Windows::IWindowsController* windowsController_ = nullptr;
    Engine::WeakRef<Engine::Object> windowsObject_;
    bool windowsIsObject_ = false;
    Engine::Camera* worldCamera_ = nullptr;
    Engine::Subscription stepStarted_;
    Engine::Subscription stepCompleted_;
    Engine::Subscription windowChanged_;
    bool isSubscribed_ = false;
};

} // namespace Runtime::UI::Guidance
