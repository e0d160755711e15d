#pragma once

namespace Engine {
class IResources;
class TemplateLibrary;
} // namespace Engine

namespace Content {

inline constexpr const char* PeaShooterTemplateName = "PeaShooter";
inline constexpr const char* FrostPeaShooterTemplateName = "FrostPeaShooter";
inline constexpr const char* WatermelonTemplateName = "Watermelon";
inline constexpr const char* GustMushroomTemplateName = "GustMushroom";
inline constexpr const char* PeaTemplateName = "Pea";
inline constexpr const char* FrostPeaTemplateName = "FrostPea";
inline constexpr const char* WatermelonShellTemplateName = "WatermelonShell";
inline constexpr const char* WatermelonBurstTemplateName = "WatermelonBurst";

// The defenders the plant items name, and their shots. Each plant carries its item's
// pickup, loaded from the resources when a copy is built (the copy the item's own load
// checks goes without it).
void RegisterDefenderTemplates(Engine::TemplateLibrary& templates, Engine::IResources& resources);

} // namespace Content
