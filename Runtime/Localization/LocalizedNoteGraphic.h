#pragma once
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Material;
}
namespace Engine::UI {
class Sprite;
}

namespace Runtime::Localization {

// Swaps a note's page picture and material for the current language: Russian, Chinese
// where both are set, English otherwise.
class LocalizedNoteGraphic final : public Engine::Behaviour {
public:
    // Set by the scene builder, or through Configure; the Chinese pair is optional.
    std::shared_ptr<const Engine::UI::Sprite> englishPage;
    std::shared_ptr<const Engine::UI::Sprite> russianPage;
    std::shared_ptr<const Engine::UI::Sprite> chinesePage;
    std::shared_ptr<Engine::Material> englishMaterial;
    std::shared_ptr<Engine::Material> russianMaterial;
    std::shared_ptr<Engine::Material> chineseMaterial;

    void Configure(std::shared_ptr<const Engine::UI::Sprite> en, std::shared_ptr<const Engine::UI::Sprite> ru,
                   std::shared_ptr<Engine::Material> enMaterial, std::shared_ptr<Engine::Material> ruMaterial);
    void ConfigureChinese(std::shared_ptr<const Engine::UI::Sprite> zh, std::shared_ptr<Engine::Material> zhMaterial);
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription changed_;
};

} // namespace Runtime::Localization
