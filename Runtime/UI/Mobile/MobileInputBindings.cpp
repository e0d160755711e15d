#include "Runtime/UI/Mobile/MobileInputBindings.h"

#include "Engine/DI/Container.h"
#include "Infrastructure/Services/Inputs/IWorldTapInput.h"
#include "Runtime/UI/Mobile/MobileWorldTapInput.h"

namespace Runtime::UI::Mobile {

void BindWorldTapInput(Engine::DI::Container& c, Infrastructure::Services::Inputs::InputMode mode) {
    if (mode != Infrastructure::Services::Inputs::InputMode::Mobile) return;
    // The container builds it with its default threshold over the engine's pointers.
    c.Bind<Infrastructure::Services::Inputs::IWorldTapInput>().To<MobileWorldTapInput>().AsSingle();
}

} // namespace Runtime::UI::Mobile
