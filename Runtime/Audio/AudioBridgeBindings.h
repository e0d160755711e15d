#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Audio {

// The gameplay audio bridge (non-lazy; initialised, ticked and disposed by the container).
void BindGameplayAudioBridge(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Audio
