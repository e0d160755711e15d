#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::PlayerSaves {

class IPlayerSaveJsonSerializer {
public:
    virtual ~IPlayerSaveJsonSerializer() = default;

    // The tree as indented JSON text.
    virtual std::string Serialize(const PlayerSaveData& data) const = 0;
    // The tree read from JSON text; none for a JSON null.
    virtual std::optional<PlayerSaveData> Deserialize(const std::string& json) const = 0;
    // The same from an already parsed JSON value, so migration need not print and re-read it.
    virtual std::optional<PlayerSaveData> DeserializeTree(const nlohmann::json& tree) const = 0;
};

} // namespace Infrastructure::Services::PlayerSaves
