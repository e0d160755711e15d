#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {
class SpriteRegistry;
}

namespace Content::UiArt {

// Draws every sprite of the game's UI (style masks, widget sprites, backdrops, item
// icons and glyphs) and adds them to the registry. No image files: the art is painted
// from primitives, the same bytes on every run.
void GenerateUiArt(Engine::UI::SpriteRegistry& registry);

// Registers the load hook that paints the art into the registry before the first scene.
void RegisterUiArtLoadHook(std::shared_ptr<Engine::UI::SpriteRegistry> registry);

// The letter's page as it lies on the table, one per language.
inline constexpr const char* NotePageRussian = "UiArt/NotePage.ru";
inline constexpr const char* NotePageEnglish = "UiArt/NotePage.en";
inline constexpr const char* NotePageChinese = "UiArt/NotePage.zh";

// The tutorial guidance's circle over a target: one world unit across, white, tinted.
inline constexpr const char* GuidanceRingSprite = "UiArt/GuidanceRing";

// The title and loading screen's scenery.
inline constexpr const char* TitleSky = "UiArt/Title/Sky";
inline constexpr const char* TitleMeadow = "UiArt/Title/Meadow";
inline constexpr const char* TitleSun = "UiArt/Title/Sun";
inline constexpr const char* TitleCloud = "UiArt/Title/Cloud";
inline constexpr const char* TitleHills = "UiArt/Title/Hills";
inline constexpr const char* TitleFence = "UiArt/Title/Fence";
inline constexpr const char* TitleSprout = "UiArt/Title/Sprout";
inline constexpr const char* TitleBed = "UiArt/Title/Bed";
inline constexpr const char* TitleZombieHand = "UiArt/Title/ZombieHand";
inline constexpr const char* TitleSign = "UiArt/Title/Sign";
inline constexpr const char* TitleSprig = "UiArt/Title/Sprig";
inline constexpr const char* TitleBarFrame = "UiArt/Title/BarFrame";
inline constexpr const char* TitleNight = "UiArt/Title/Night";

// The zombie encyclopedia: a portrait per zombie kind, the unknown silhouette, the note's
// paper and the card frames.
inline constexpr const char* ZombiePortraitBasic = "UiArt/Zombies/Basic";
inline constexpr const char* ZombiePortraitCone = "UiArt/Zombies/Cone";
inline constexpr const char* ZombiePortraitBucket = "UiArt/Zombies/Bucket";
inline constexpr const char* ZombiePortraitDoorCarrier = "UiArt/Zombies/DoorCarrier";
inline constexpr const char* ZombiePortraitCrawler = "UiArt/Zombies/Crawler";
inline constexpr const char* ZombieUnknown = "UiArt/Zombies/Unknown";
inline constexpr const char* ZombieNotePaper = "UiArt/Zombies/NotePaper";
inline constexpr const char* ZombieCardFrame = "UiArt/Zombies/CardFrame";
inline constexpr const char* ZombieCardFrameSelected = "UiArt/Zombies/CardFrameSelected";

// The rating prompt's star.
inline constexpr const char* PromptStar = "UiArt/Prompts/Star";

// The names of the item icons and UI glyphs, for checks over all of them.
std::vector<std::string> IconNames();
std::vector<std::string> GlyphNames();

} // namespace Content::UiArt
