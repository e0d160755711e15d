#include "Runtime/Installers/GameplayInstaller.h"

#include "Infrastructure/Services/GameSignals/GameSignalBindings.h"
#include "Infrastructure/Services/Inputs/InputBindings.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveBindings.h"
#include "Infrastructure/Services/Quests/QuestBindings.h"
#include "Infrastructure/Services/Settings/SettingsBindings.h"
#include "Runtime/Enemy/Spawning/EnemySpawningBindings.h"
#include "Runtime/Environment/EnvironmentBindings.h"
#include "Runtime/Factory/FactoryBindings.h"
#include "Runtime/Installers/CameraBindings.h"
#include "Runtime/Inventory/InventoryBindings.h"

namespace Runtime::Installers {

void GameplayInstaller::InstallBindings() {
    namespace Services = Infrastructure::Services;
    Engine::DI::Container& c = GetContainer();
    Services::Settings::BindGameSettings(c, *this);
    Services::Inputs::BindInput(c, *this);
    Services::Inputs::BindCursorLock(c, *this);
    Services::PlayerSaves::BindPlayerSave(c, *this);
    Services::GameSignals::BindGameSignals(c, *this);
    Environment::BindGameClock(c, *this);
    Environment::BindGameCalendar(c, *this);
    Inventory::BindItemQualities(c, *this);
    Services::Inputs::BindControlLocks(c, *this);
    BindCameras(c, *this);
    Services::Quests::BindQuestController(c, *this);
    Inventory::BindPlayerInventory(c, *this);
    Enemy::Spawning::BindEnemyDoorTarget(c, *this);
    Factory::BindObjectFactory(c, *this);
}

} // namespace Runtime::Installers
