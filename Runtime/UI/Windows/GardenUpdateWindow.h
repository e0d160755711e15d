#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowScopes.h"

namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI
namespace Runtime::Environment {
class IGameClock;
}
namespace Infrastructure::Services::Inputs {
class IPlayerControlLockService;
class ICursorLockService;
} // namespace Infrastructure::Services::Inputs

namespace Runtime::UI::Windows {

// The update offer in its two forms: a newer version to download in the background, or a
// downloaded one to install. Its accept and later buttons call what the presenter configured.
// A modal window: pause, control lock and cursor unlock while open.
class GardenUpdateWindow final : public WindowBase {
public:
    static constexpr const char* AvailableTitle = "ДОСТУПНО ОБНОВЛЕНИЕ";
    static constexpr const char* ReadyTitle = "ОБНОВЛЕНИЕ ГОТОВО";
    static constexpr const char* AvailableMessage =
        "В магазине приложений доступна новая версия игры! Загрузите её в фоне и продолжайте развивать свой сад.";
    static constexpr const char* ReadyMessage =
        "Новая версия загружена. Сохраним ваш прогресс и перезапустим игру для установки обновления.";
    static constexpr const char* AvailableAccept = "Обновить";
    static constexpr const char* ReadyAccept = "Установить";
    static constexpr const char* LaterText = "Позже";
    static constexpr const char* BusyMessage = "Устанавливаем обновление…";

    // Set by the scene builder; each optional.
    Engine::UI::TextLabel* Title = nullptr;
    Engine::UI::TextLabel* Message = nullptr;
    Engine::UI::TextLabel* AcceptLabel = nullptr;
    Engine::UI::Button* AcceptButton = nullptr;
    Engine::UI::Button* LaterButton = nullptr;

    // Each optional: a missing service skips its scope.
    void Construct(Environment::IGameClock* clock, Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                   Infrastructure::Services::Inputs::ICursorLockService* cursor);

    void Awake() override;
    void Open() override;
    void Close() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The install form when ready, else the download form; both buttons usable.
    void Configure(bool ready, std::function<void()> onAccept, std::function<void()> onLater);
    // The message shows the error; only the later button stays usable.
    void ShowError(const std::string& message);
    // Neither button usable while the install runs.
    void SetBusy();
    void Release();

    bool IsInstallPrompt() const { return isInstallPrompt_; }
    const WindowScopes& Scopes() const { return scopes_; }

private:
    void Press(Engine::UI::Button* button, const std::function<void()>& callback) const;

    Environment::IGameClock* clock_ = nullptr;
    Infrastructure::Services::Inputs::IPlayerControlLockService* controls_ = nullptr;
    Infrastructure::Services::Inputs::ICursorLockService* cursor_ = nullptr;
    WindowScopes scopes_;
    std::vector<Engine::Subscription> clicks_;
    std::function<void()> accept_;
    std::function<void()> later_;
    bool isInstallPrompt_ = false;
};

} // namespace Runtime::UI::Windows
