#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "Engine/Resources/ConfigAsset.h"

namespace Engine { class Template; }
namespace Engine::UI { class Sprite; }

namespace Runtime::Enemy::Encyclopedia {

// One zombie type of the encyclopedia with its texts and pictures.
struct ZombieCatalogEntry {
    const Engine::Template* Template = nullptr;
    std::string DisplayName;
    std::string Feature;
    std::string Note;
    std::shared_ptr<const Engine::UI::Sprite> Illustration;
    std::shared_ptr<const Engine::UI::Sprite> Portrait;
    std::shared_ptr<const Engine::UI::Sprite> NotePaper;
    glm::vec4 NoteTint{1.0f};
    glm::vec4 NoteInk{0.14f, 0.23f, 0.27f, 1.0f};
    float NoteAngle = -3.0f;

    // The template's EnemyTypeId, empty without a template.
    std::string Id() const;
};

// The zombie types the encyclopedia shows. Entries must name zombie templates with
// distinct, non-blank type ids (checked at load).
class ZombieCatalogConfig : public Engine::ConfigAsset {
public:
    static constexpr const char* ResourceName = "Encyclopedia/ZombieCatalog";

    int MinimumVisibleSlots = 24;
    std::vector<ZombieCatalogEntry> Entries;

    int VisibleSlotCount() const { return std::max(static_cast<int>(Entries.size()), MinimumVisibleSlots); }
    const ZombieCatalogEntry* Find(const std::string& id) const;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Runtime::Enemy::Encyclopedia
