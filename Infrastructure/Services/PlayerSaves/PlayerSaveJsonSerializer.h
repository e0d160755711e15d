#pragma once
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveJsonSerializer.h"

namespace Infrastructure::Services::PlayerSaves {

// Writes members in record order, indented by two spaces, nulls included; floats as the
// shortest text that reads back to the same value. Reading ignores unknown members, keeps
// the default of a missing one and replaces nested records and lists as a whole.
// Malformed text, a member of the wrong JSON kind or an integer out of range is an
// Engine::InvalidDataError; so is a non-finite number or text that is not UTF-8 on write.
class PlayerSaveJsonSerializer final : public IPlayerSaveJsonSerializer {
public:
    std::string Serialize(const PlayerSaveData& data) const override;
    std::optional<PlayerSaveData> Deserialize(const std::string& json) const override;
    std::optional<PlayerSaveData> DeserializeTree(const nlohmann::json& tree) const override;
};

// Parses JSON text, turning the parser's errors into Engine::InvalidDataError.
nlohmann::json ParsePlayerSaveJson(const std::string& json);

} // namespace Infrastructure::Services::PlayerSaves
