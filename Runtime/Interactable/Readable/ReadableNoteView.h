#pragma once
#include <functional>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace Engine::UI {
class Button;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::Interactable::Readable {

// The paper the letter's text is shown on, with its own close button.
class ReadableNoteView final : public Engine::Behaviour {
public:
    // The grandfather's farewell letter.
    static const char* const GrandfatherText;

    void Show(std::function<void()> onClose);
    void Hide();
    void Close();
    void Configure(Engine::UI::TextLabel* body, Engine::UI::Button* closeButton);
    void OnDestroy() override;

    Engine::UI::TextLabel* Body() const { return body_.GetLive(); }

private:
    void Unsubscribe();

    Engine::WeakRef<Engine::UI::TextLabel> body_;
    Engine::WeakRef<Engine::UI::Button> closeButton_;
    std::function<void()> close_;
    Engine::Subscription click_;
};

} // namespace Runtime::Interactable::Readable
