#pragma once
#include <map>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"

namespace Infrastructure::Services::PlayerSaves {

// Brings save text up to the current version one step at a time on the generic JSON tree,
// so steps can still see members the records no longer have, then reads the records.
class PlayerSaveMigrator final : public IPlayerSaveMigrator {
public:
    using Inject = Engine::DI::Inject<PlayerSaveSchema&, IPlayerSaveJsonSerializer&>;
    using Step = void (*)(nlohmann::json& root);

    PlayerSaveMigrator();
    PlayerSaveMigrator(PlayerSaveSchema& schema, IPlayerSaveJsonSerializer& serializer);
    ~PlayerSaveMigrator() override;

    PlayerSaveMigrationResult Migrate(const std::string& json) const override;

private:
    void RegisterSteps();

    std::unique_ptr<PlayerSaveSchema> ownedSchema_;
    std::unique_ptr<IPlayerSaveJsonSerializer> ownedSerializer_;
    const PlayerSaveSchema& schema_;
    const IPlayerSaveJsonSerializer& serializer_;
    // Step k turns a version-k tree into a version-(k + 1) tree.
    std::map<int, Step> steps_;
};

} // namespace Infrastructure::Services::PlayerSaves
