#pragma once
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveLegacyStorage.h"

namespace Infrastructure::Services::PlayerSaves {

// Stands in when there is no legacy file to import.
class EmptyPlayerSaveLegacyStorage final : public IPlayerSaveLegacyStorage {
public:
    std::string Location() const override { return {}; }
    bool Exists() const override { return false; }
    std::string ReadAllText() const override;
    void Delete() override {}
};

} // namespace Infrastructure::Services::PlayerSaves
