#pragma once

namespace Engine {
class IResources;
class GameObject;
class TemplateLibrary;
} // namespace Engine

namespace Content {

// The control templates windows build their buttons, panels, slots and bars from, each
// with its theme component, so every control is made one way.
inline constexpr const char* PrimaryButtonTemplateName = "Ui/PrimaryButton";
inline constexpr const char* SecondaryButtonTemplateName = "Ui/SecondaryButton";
inline constexpr const char* PurchaseButtonTemplateName = "Ui/PurchaseButton";
inline constexpr const char* DangerButtonTemplateName = "Ui/DangerButton";
inline constexpr const char* CloseButtonTemplateName = "Ui/CloseButton";
inline constexpr const char* NavigationButtonTemplateName = "Ui/NavigationButton";
inline constexpr const char* PrimaryPanelTemplateName = "Ui/PrimaryPanel";
inline constexpr const char* SecondaryPanelTemplateName = "Ui/SecondaryPanel";
inline constexpr const char* InventorySlotTemplateName = "Ui/InventorySlot";
inline constexpr const char* ProgressBarTemplateName = "Ui/ProgressBar";
inline constexpr const char* ThemeProviderTemplateName = "Ui/ThemeProvider";

// What the slot template builds, for templates made of a slot and more (the bioroot result slot).
void BuildInventorySlot(Engine::GameObject& root);

// Registers the eleven; the theme provider offers the game's theme, loaded from resources.
void RegisterUiControlTemplates(Engine::TemplateLibrary& templates, Engine::IResources& resources);

} // namespace Content
