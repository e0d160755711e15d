#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace Engine::UI {
class Sprite;
}
namespace Runtime::Enemy::Encyclopedia {
struct ZombieCatalogEntry;
}

namespace Runtime::UI::ZombieEncyclopedia {

// What the details pane shows for one selection; the unknown look unless the zombie was met.
struct ZombieCatalogDetails {
    static constexpr const char* Unknown = "???";
    static constexpr const char* NoAttack = "Не атакует";

    std::string Name = Unknown;
    std::string Feature = Unknown;
    std::string Note = Unknown;
    std::string Health = Unknown;
    std::string Damage = Unknown;
    std::string Interval = Unknown;
    std::string Speed = Unknown;
    std::shared_ptr<const Engine::UI::Sprite> Illustration;
    std::shared_ptr<const Engine::UI::Sprite> NotePaper;
    glm::vec4 NoteTint{1.0f};
    glm::vec4 NoteInk{0.14f, 0.23f, 0.27f, 1.0f};
    float NoteAngle = 0.0f;
    bool Known = false;

    // Stats come from the entry template's zombie, so the book and the game never disagree.
    static ZombieCatalogDetails From(const Enemy::Encyclopedia::ZombieCatalogEntry* entry, bool discovered);
    // At most two decimals with a decimal comma ("12,5"); labels translate it per language.
    static std::string Number(float value);
};

} // namespace Runtime::UI::ZombieEncyclopedia
