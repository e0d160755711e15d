/*
 * Drives the rating prompt through a star page and then one of two follow-up pages. Wire connects
 * the buttons, OnOpened puts the window back on the star page, and ChooseRating picks the
 * follow-up page from the number of stars. The follow-up actions work only while their own page
 * shows, and they leave the window open whether they succeed or fail. Leaving goes through Skip,
 * which hands over to ReturnToGame. The player's actions first ask AcceptsInput and do nothing
 * when it refuses.
 */
#include "Runtime/UI/Windows/GardenRatingWindow.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/PlayerSaves/RunStateSaveData.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"

namespace Runtime::UI::Windows {

void GardenRatingWindow::Construct(IWindowsController* windows,
                                   Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                   Infrastructure::Services::Save::ISaveRequestService* checkpoints,
                                   Environment::IGameClock* clock,
                                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                                   Infrastructure::Services::Inputs::ICursorLockService* cursor,
                                   Engine::IApplication* application) {
    Bind(windows, saves, checkpoints, clock, controls, cursor);
    application_ = application;
}

std::string GardenRatingWindow::SupportEmail() const { return Links ? Links->SupportEmail : std::string(); }
std::string GardenRatingWindow::StoreUrl() const { return Links ? Links->StoreUrl : std::string(); }

void GardenRatingWindow::Wire() {
    // Each handler keeps its own copy of i, so the third star (i = 2) asks for rating 3 even after
    // the loop has ended.
    for (int i = 0; i < StarCount; ++i) Click(Stars[static_cast<std::size_t>(i)], [this, i] { ChooseRating(i + 1); });
    Click(SkipButton, [this] { Skip(); });
    Click(CopyButton, [this] { CopyEmail(); });
    Click(EmailCloseButton, [this] { Skip(); });
    Click(StoreButton, [this] { OpenStore(); });
    Click(StoreCloseButton, [this] { Skip(); });
}

// Each page needs its way out.
const char* GardenRatingWindow::MissingCloseButton() const {
    // Gives the name of the first absent exit button, or null when all three are set. The copy and
    // store buttons are left out because neither of them leaves the window.
    if (!SkipButton) return "SkipButton";
    if (!EmailCloseButton) return "EmailCloseButton";
    if (!StoreCloseButton) return "StoreCloseButton";
    return nullptr;
}

void GardenRatingWindow::Show(Engine::GameObject* page, bool shown) {
    if (page) page->SetActive(shown);
}

bool GardenRatingWindow::IsShown(const Engine::GameObject* page) { return page && page->ActiveSelf(); }

void GardenRatingWindow::OnOpened() {
    // ChooseRating refuses while a rating is held, so without this reset the stars would stay dead
    // the second time the window opens.
    SelectedRating = 0;
    Show(RatingPage, true);
    Show(EmailPage, false);
    Show(StorePage, false);
    // CopyEmail may have left its confirmation on the label during an earlier opening.
    if (CopyLabel) CopyLabel->SetText(CopyText);
    MarkShown(&Infrastructure::Services::PlayerSaves::RunStateSaveData::RatingPromptShown);
}

void GardenRatingWindow::ChooseRating(int rating) {
    // Takes one choice per opening: after the first accepted star a second click changes nothing.
    if (!AcceptsInput() || rating < 1 || rating > StarCount || SelectedRating != 0) return;
    SelectedRating = rating;
    Show(RatingPage, false);
    // The two conditions exclude each other, so exactly one page follows: 3 stars open the e-mail
    // page, 4 the store page.
    Show(EmailPage, rating <= 3);
    Show(StorePage, rating >= 4);
}

void GardenRatingWindow::CopyEmail() {
    if (!AcceptsInput() || !IsShown(EmailPage)) return;
    const std::string email = SupportEmail();
    // Evaluated left to right: without an application or an address the clipboard is not touched,
    // and the attempt counts as failed.
    const bool copied = application_ && !email.empty() && application_->SetClipboard(email);
    if (!copied) {
        // The label keeps offering the copy, so the player can try again.
        Engine::Log::Warning("GardenRatingWindow: the support address could not be copied to the clipboard.");
        return;
    }
    if (CopyLabel) CopyLabel->SetText(CopiedText);
}

void GardenRatingWindow::OpenStore() {
    if (!AcceptsInput() || !IsShown(StorePage)) return;
    const std::string url = StoreUrl();
    if (!application_ || url.empty() || !application_->OpenURL(url))
        Engine::Log::Warning("GardenRatingWindow: could not open the store page " + url);
}

void GardenRatingWindow::Skip() {
    if (!AcceptsInput()) return;
    ReturnToGame();
}

} // namespace Runtime::UI::Windows
