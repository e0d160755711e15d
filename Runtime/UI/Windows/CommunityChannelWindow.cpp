/*
 * Connects the prompt's buttons to its two actions and opens the community page through the
 * application. Later and Close share one action, which leaves by the base window's ReturnToGame,
 * while Join leaves the window as it is and can be pressed again. Both actions do nothing unless
 * AcceptsInput allows them.
 */
#include "Runtime/UI/Windows/CommunityChannelWindow.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Infrastructure/Services/PlayerSaves/RunStateSaveData.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"

namespace Runtime::UI::Windows {

void CommunityChannelWindow::Construct(IWindowsController* windows,
                                       Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                       Infrastructure::Services::Save::ISaveRequestService* checkpoints,
                                       Environment::IGameClock* clock,
                                       Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                                       Infrastructure::Services::Inputs::ICursorLockService* cursor,
                                       Engine::IApplication* application) {
    Bind(windows, saves, checkpoints, clock, controls, cursor);
    application_ = application;
}

// Without a links config the address is empty, which Join treats as a page that cannot be opened.
std::string CommunityChannelWindow::CommunityUrl() const { return Links ? Links->CommunityUrl : std::string(); }

void CommunityChannelWindow::Wire() {
    Click(JoinButton, [this] { Join(); });
    Click(LaterButton, [this] { Later(); });
    Click(CloseButton, [this] { Later(); });
}

// Names the first missing button that leads out of the window, or null when both are there.
// JoinButton is not checked, since it does not close anything.
const char* CommunityChannelWindow::MissingCloseButton() const {
    if (!LaterButton) return "LaterButton";
    if (!CloseButton) return "CloseButton";
    return nullptr;
}

void CommunityChannelWindow::OnOpened() {
    // The member pointer tells the shared MarkShown which flag of the save data belongs to this
    // prompt.
    MarkShown(&Infrastructure::Services::PlayerSaves::RunStateSaveData::CommunityPromptShown);
}

void CommunityChannelWindow::Join() {
    if (!AcceptsInput()) return;
    const std::string url = CommunityUrl();
    // The tests run left to right, so OpenURL is called only with an application and a non-empty
    // address. Each failure ends in the same warning and the player stays on the prompt.
    if (!application_ || url.empty() || !application_->OpenURL(url))
        Engine::Log::Warning("CommunityChannelWindow: could not open the community page " + url);
}

void CommunityChannelWindow::Later() {
    if (!AcceptsInput()) return;
    ReturnToGame();
}

} // namespace Runtime::UI::Windows
