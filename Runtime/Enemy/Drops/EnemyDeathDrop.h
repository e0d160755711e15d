#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Physics/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Enemy/Drops/EnemyDeathDropOption.h"

namespace Engine {
class GameObject;
class IRandomValueSource;
class Template;
} // namespace Engine
namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct PlayerSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Factory { class ISceneObjectFactory; }
namespace Runtime::Enemy::Simple { class SimpleEnemy; }

namespace Runtime::Enemy::Drops {

// What a zombie leaves when it dies: its fixed drop, the guaranteed ones, at most one
// random pick and each progressive drop that wins its roll, lifted onto the surface below.
class EnemyDeathDrop : public Engine::Behaviour {
public:
    static constexpr int MaxSurfaceHits = 32;
    static constexpr float SurfaceProbeHeight = 10.0f;
    static constexpr float SurfaceProbeDistance = 20.0f;
    static constexpr float SurfaceClearance = 0.05f;

    // Set by the zombie's template.
    const Engine::Template* DropTemplate = nullptr;
    std::vector<const Engine::Template*> GuaranteedDropTemplates;
    std::vector<EnemyDeathDropOption> RandomDropOptions;
    std::vector<ProgressiveEnemyDropOption> ProgressiveDropOptions;
    glm::vec3 SpawnOffset{0.0f};
    bool UseEnemyRotation = true;

    EnemyDeathDrop();
    ~EnemyDeathDrop() override;

    void OnInject(Engine::DI::Container& container) override;
    // The random source is the engine's uniform one; tests pass a scripted source.
    void Construct(Factory::ISceneObjectFactory* factory, Engine::IRandomValueSource* random);
    void ConstructPity(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                       Infrastructure::Services::Save::ISaveRequestService* checkpoints);

    // The option a roll in 0..1 picks: weights above a sum of 1, else plain chances.
    // Options of chance 0 are never picked, even by a roll of exactly 0.
    static const EnemyDeathDropOption* PickRandom(const std::vector<EnemyDeathDropOption>& options, float roll);
    // Height of the highest upward surface under the position that is no zombie.
    static std::optional<float> SurfaceUnder(const glm::vec3& position, std::vector<Engine::RaycastHit>& hits);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDied(Simple::SimpleEnemy& enemy);
    Engine::GameObject* SpawnDrop(const Engine::Template* dropTemplate, const glm::vec3& position,
                                  const glm::quat& rotation, std::optional<float> surface);
    float Random();
    Infrastructure::Services::PlayerSaves::PlayerSaveData& PitySave();

    Factory::ISceneObjectFactory* factory_ = nullptr;
    Engine::IRandomValueSource* random_ = nullptr;
    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* checkpoints_ = nullptr;
    Engine::WeakRef<Simple::SimpleEnemy> enemy_;
    Engine::Subscription diedSubscription_;
    std::unique_ptr<Infrastructure::Services::PlayerSaves::PlayerSaveData> previewSave_;
    std::vector<Engine::RaycastHit> surfaceHits_;
    bool blankTypeLogged_ = false;
};

} // namespace Runtime::Enemy::Drops
