#pragma once

namespace Runtime::Player { class Interactor; }

namespace Runtime::Bioroot {

class BioRootOutputStorage;
class BioRootProcessor;

// The bioroot window as the machines and their chests open it; it opens itself through
// the windows controller.
class IBioRootWorkbenchWindow {
public:
    virtual ~IBioRootWorkbenchWindow() = default;
    // False while the window has no windows controller: the machines then work on their own.
    virtual bool CanOpen() const = 0;
    // Shows the machine to the interacting player.
    virtual void OpenForProcessor(BioRootProcessor& processor, Player::Interactor& interactor) = 0;
    // Shows a chest that belongs to no machine.
    virtual void OpenForStorage(BioRootOutputStorage& storage) = 0;
};

} // namespace Runtime::Bioroot
