#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Infrastructure::Services::Quests {

// The scene's quest controller, when the scene has one.
void BindQuestController(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Infrastructure::Services::Quests
