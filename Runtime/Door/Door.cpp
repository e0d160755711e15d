#include "Runtime/Door/Door.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/GameOver/IGameOverService.h"

namespace Runtime::Doors {

void Door::OnInject(Engine::DI::Container& container) { container.Call(*this, &Door::Construct); }
void Door::Construct(GameOver::IGameOverService& gameOverService) { gameOverService_ = &gameOverService; }
void Door::Awake() {}
void Door::Update() {}
void Door::EnemyEntered() {}
void Door::ApplyDamage(float) {}
bool Door::TryInteract(Player::Interactor&) { return false; }
void Door::Toggle() {}
void Door::SetOpen(bool) {}
Infrastructure::Services::PlayerSaves::DoorSaveData Door::CaptureSave() const { return {}; }
void Door::RestoreSave(const Infrastructure::Services::PlayerSaves::DoorSaveData*) {}
void Door::RestoreAfterSecondChance() {}
Engine::Transform& Door::Visual() const { return visual_ ? *visual_ : GetTransform(); }

} // namespace Runtime::Doors
