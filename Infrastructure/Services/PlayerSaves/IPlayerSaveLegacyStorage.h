#pragma once
#include <string>

namespace Infrastructure::Services::PlayerSaves {

// The save file of the older single-file layout; only read by the import.
class IPlayerSaveLegacyStorage {
public:
    virtual ~IPlayerSaveLegacyStorage() = default;

    virtual std::string Location() const = 0;
    virtual bool Exists() const = 0;
    virtual std::string ReadAllText() const = 0;
    virtual void Delete() = 0;
};

} // namespace Infrastructure::Services::PlayerSaves
