/*
 * Shows a fixed letter on a label and passes clicks on the close button to a callback given with
 * each showing. Closing does not hide the view by itself: it only runs the callback, whose owner
 * is expected to call Hide.
 */
#include "Runtime/Interactable/Readable/ReadableNoteView.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"

namespace Runtime::Interactable::Readable {

const char* const ReadableNoteView::GrandfatherText =
    "Дорогой внук!\n\n"
    "Если ты читаешь это письмо, значит, меня уже нет рядом. Дом и сад теперь твои.\n\n"
    "В теплице тебя ждут три взрослых растения-защитника. Забери их и высади во дворе, "
    "пока не началось нападение: только они остановят незваных гостей.\n\n"
    "После битвы отнеси тела в подвал. Там стоит биокорневая машина, она поможет вывести новые растения.\n\n"
    "Охраняй дом и ни в коем случае не открывай дверь после полуночи.\n\n"
    "Твой дедушка";

void ReadableNoteView::Configure(Engine::UI::TextLabel* body, Engine::UI::Button* closeButton) {
    // Dropped before the button is swapped, otherwise the old button would still close this view.
    Unsubscribe();
    body_ = body;
    closeButton_ = closeButton;
}

void ReadableNoteView::Show(std::function<void()> onClose) {
    close_ = std::move(onClose);
    if (auto* body = body_.GetLive()) body->SetText(GrandfatherText);
    // Exactly one subscription, however often it is shown.
    Unsubscribe();
    if (auto* button = closeButton_.GetLive()) click_ = button->OnClick().Add([this] { Close(); });
    GetGameObject().SetActive(true);
}

void ReadableNoteView::Hide() {
    // With the callback gone, a later Close does nothing, even though the click subscription lasts
    // until the next Show, Configure or destruction.
    close_ = nullptr;
    if (!IsDestroyed()) GetGameObject().SetActive(false);
}

void ReadableNoteView::Close() {
    // Copied: the action hides the view, which forgets it.
    const std::function<void()> action = close_;
    if (action) action();
}

void ReadableNoteView::Unsubscribe() { click_.Reset(); }

void ReadableNoteView::OnDestroy() { Unsubscribe(); }

} // namespace Runtime::Interactable::Readable
