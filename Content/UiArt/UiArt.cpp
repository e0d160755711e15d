/*
 * Fills a sprite registry by running one painter per group of art, either directly or from a load
 * hook at the stage before the first scene; the name lists are typed by hand, so renaming a listed
 * sprite in its painter means changing it here too.
 */
#include "Content/UiArt/UiArt.h"

#include "Content/UiArt/UiArtPainting.h"
#include "Engine/Host.h"

namespace Content::UiArt {

void GenerateUiArt(Engine::UI::SpriteRegistry& registry) {
    AddStyleArt(registry);
    AddIconArt(registry);
    AddNotePageArt(registry);
    AddTitleArt(registry);
    AddZombieArt(registry);
    AddPromptArt(registry);
}

void RegisterUiArtLoadHook(std::shared_ptr<Engine::UI::SpriteRegistry> registry) {
    // The hook's closure holds its own share of the registry, so the registry outlives the
    // caller's pointer for as long as the hook is kept.
    Engine::Host::RegisterLoadHook(Engine::LoadHookStage::BeforeFirstScene, "UiArt.Generate",
                                   [registry = std::move(registry)] { GenerateUiArt(*registry); });
}

std::vector<std::string> IconNames() {
    return {"Icons/PeaShooter",   "Icons/FrostPeaShooter", "Icons/Watermelon",   "Icons/GustMushroom",
            "Icons/GardenShovel", "Icons/GrassCutter",     "Icons/ZombieCorpse", "Icons/CrawlerCorpse"};
}

std::vector<std::string> GlyphNames() {
    return {"Icons/Bag", "Icons/Gear", "Icons/Cross", "Icons/Community", "Icons/ArrowLeft", "Icons/ArrowRight", "Icons/Coin", "Icons/Lock"};
}

} // namespace Content::UiArt
