#pragma once

namespace Infrastructure::Services::PlayerSaves {

// Constants shared by the save services.
class PlayerSaveSchema {
public:
    static constexpr int FirstVersion = 1;
    static constexpr int CurrentVersion = 9;
    static constexpr const char* CurrentFileName = "player_save.v2.json";
    static constexpr const char* LegacyFileName = "player_save.json";
};

} // namespace Infrastructure::Services::PlayerSaves
