#pragma once
#include <vector>

namespace Engine {
class IResources;
class Template;
class TemplateLibrary;
} // namespace Engine

namespace Content {

// A lying copy of an item that a save may re-create where it lay, by item asset.
struct LyingItemTemplate {
    const char* ItemAsset = nullptr;
    const Engine::Template* Template = nullptr;
};

// Boxes of soil, pea-shooter seeds, the bio catalyst and the laboratory pot, to pick up with
// E. The game hands these out through the machine and the merchant; older saves still list
// them lying in the greenhouse. Registered once per library.
std::vector<LyingItemTemplate> RegisterLyingItemTemplates(Engine::TemplateLibrary& templates,
                                                          Engine::IResources& resources);

} // namespace Content
