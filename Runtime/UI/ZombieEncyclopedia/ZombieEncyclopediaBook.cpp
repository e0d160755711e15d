/*
 * Opens the encyclopedia window through the windows controller when the player interacts with the
 * book, and reports the interaction as refused when there is no controller.
 */
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaBook.h"

#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"

namespace Runtime::UI::ZombieEncyclopedia {

void ZombieEncyclopediaBook::Construct(Windows::IWindowsController* windows) { windows_ = windows; }

bool ZombieEncyclopediaBook::TryInteract(Player::Interactor&) {
    if (!windows_) return false;
    windows_->Open<ZombieEncyclopediaWindow>();
    return true;
}

} // namespace Runtime::UI::ZombieEncyclopedia
