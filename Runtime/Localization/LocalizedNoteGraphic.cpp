/*
 * Chooses a page sprite and a material by the current language and hands them to the Image and the
 * Renderer on the same object. OnEnable subscribes to language changes and applies the choice at
 * once, which also covers changes missed while disabled.
 */
#include "Runtime/Localization/LocalizedNoteGraphic.h"

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphics/Image.h"
#include "Runtime/Localization/GameLocalization.h"

namespace Runtime::Localization {

// Only stores the references; they become visible at the next Refresh.
void LocalizedNoteGraphic::Configure(std::shared_ptr<const Engine::UI::Sprite> en,
                                     std::shared_ptr<const Engine::UI::Sprite> ru,
                                     std::shared_ptr<Engine::Material> enMaterial,
                                     std::shared_ptr<Engine::Material> ruMaterial) {
    englishPage = std::move(en);
    russianPage = std::move(ru);
    englishMaterial = std::move(enMaterial);
    russianMaterial = std::move(ruMaterial);
}

void LocalizedNoteGraphic::ConfigureChinese(std::shared_ptr<const Engine::UI::Sprite> zh,
                                            std::shared_ptr<Engine::Material> zhMaterial) {
    chinesePage = std::move(zh);
    chineseMaterial = std::move(zhMaterial);
}

void LocalizedNoteGraphic::OnEnable() {
    changed_ = GameLocalization::Changed().Add([this] { Refresh(); });
    Refresh();
}

void LocalizedNoteGraphic::OnDisable() {
    changed_.Reset();
}

void LocalizedNoteGraphic::Refresh() {
    const std::string language = GameLocalization::Language();
    // English is the starting value, so any code not handled below ends up with it.
    auto page = englishPage;
    auto material = englishMaterial;
    if (language == GameLocalization::Russian) {
        page = russianPage;
        material = russianMaterial;
    } else if (language == GameLocalization::ChineseSimplified) {
        // Page and material fall back separately: a Chinese page without a Chinese material is
        // shown with the English material.
        if (chinesePage) page = chinesePage;
        if (chineseMaterial) material = chineseMaterial;
    }
    if (auto* image = GetComponent<Engine::UI::Image>()) image->SetSprite(page);
    if (auto* renderer = GetComponent<Engine::Renderer>()) renderer->SetSharedMaterial(material);
}

} // namespace Runtime::Localization
