#include "Runtime/UI/Windows/WindowBase.h"

#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::Windows {

WindowBase::WindowBase() = default;
WindowBase::~WindowBase() = default;

void WindowBase::Awake() {
    if (!Root) Root = &GetGameObject();
}

Engine::GameObject& WindowBase::GetRoot() const { return Root ? *Root : GetGameObject(); }

bool WindowBase::IsOpen() const { return GetRoot().ActiveSelf(); }

void WindowBase::Initialize() {
    if (!Root) Root = &GetGameObject();
    SetOpenState(false);
}

void WindowBase::Open() {
    if (!IsOpen()) PlayCue(true);
    SetOpenState(true);
}

void WindowBase::Close() {
    if (IsOpen()) PlayCue(false);
    SetOpenState(false);
}

void WindowBase::SetOpenState(bool isOpen) {
    GetRoot().SetActive(isOpen);
    if (CanvasGroup) {
        CanvasGroup->SetAlpha(isOpen ? 1.0f : 0.0f);
        CanvasGroup->SetInteractable(isOpen);
        CanvasGroup->SetBlocksRaycasts(isOpen);
    }
}

void WindowBase::PlayCue(bool opening) const {
    // By exact class: the HUD window is silent, the delivery chest sounds like a chest.
    const std::type_info& type = typeid(*this);
    if (type == typeid(MainWindow)) return;
    const char* id = type == typeid(DeliveryChestWindow) ? (opening ? "chest_open" : "chest_close")
                                                         : (opening ? "ui_window_open" : "ui_window_close");
    const Engine::Camera* main = Engine::Camera::Main();
    const glm::vec3 position =
        main ? main->GetTransform().Position() : GetTransform().Position();
    Audio::GameAudio::Play(id, position, 1.0f);
}

bool WindowBase::IsPointerOverAnyUi() {
    Engine::UI::EventSystem* system = Engine::UI::EventSystem::Current();
    if (!system) return false;
    uiRaycastResults_.clear();
    if (!pointerData_ || pointerEventSystem_ != system) {
        pointerData_ = std::make_unique<Engine::UI::PointerEventData>(system);
        pointerEventSystem_ = system;
    }
    pointerData_->Reset();
    pointerData_->Position = Engine::Input::MousePosition();
    system->RaycastAll(*pointerData_, uiRaycastResults_);
    return !uiRaycastResults_.empty();
}

} // namespace Runtime::UI::Windows
