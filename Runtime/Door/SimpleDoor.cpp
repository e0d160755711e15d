#include "Runtime/Door/SimpleDoor.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"

namespace Runtime::Doors {

void SimpleDoor::OnInject(Engine::DI::Container& container) { container.Call(*this, &SimpleDoor::Construct); }
void SimpleDoor::Construct(Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) { signalBus_ = signalBus; }
void SimpleDoor::Awake() {}
void SimpleDoor::Update() {}
bool SimpleDoor::TryInteract(Player::Interactor&) { return false; }
void SimpleDoor::Toggle() {}
void SimpleDoor::SetOpen(bool) {}
Infrastructure::Services::PlayerSaves::SimpleDoorSaveData SimpleDoor::CaptureSave(const std::string&) const { return {}; }
void SimpleDoor::RestoreSave(const Infrastructure::Services::PlayerSaves::SimpleDoorSaveData*) {}
Engine::Transform& SimpleDoor::Visual() { return visual_ ? *visual_ : GetTransform(); }

} // namespace Runtime::Doors
