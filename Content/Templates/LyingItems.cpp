/*
 * Registers one template for each row of a fixed table and returns the item asset paths paired
 * with their templates. Each builder adds a WorldItem with its loaded config, a coloured box and a
 * collider. The library is asked first, so a repeated call returns the same pairs without
 * registering again.
 */
#include "Content/Templates/LyingItems.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Interactable/Items/WorldItem.h"

namespace Content {
namespace {

// The asset path is both what the builder loads and what the caller gets back; the name is the key
// in the library.
struct Kind {
    const char* itemAsset;
    const char* name;
    glm::vec4 color;
};

constexpr Kind Kinds[] = {
    {"Items/Resources/FertileSoil", "Drops/FertileSoil", {0.3f, 0.2f, 0.12f, 1.0f}},
    {"Items/Seeds/PeaShooterSeed", "Drops/PeaShooterSeed", {0.85f, 0.75f, 0.45f, 1.0f}},
    {"Items/Boosters/BioCatalyst", "Drops/BioCatalyst", {0.3f, 0.85f, 0.9f, 1.0f}},
    {"Items/Pots/LaboratoryPot", "Drops/LaboratoryPot", {0.85f, 0.88f, 0.9f, 1.0f}},
};

} // namespace

std::vector<LyingItemTemplate> RegisterLyingItemTemplates(Engine::TemplateLibrary& library,
                                                          Engine::IResources& resources) {
    std::vector<LyingItemTemplate> lying;
    for (const Kind& kind : Kinds) {
        const Engine::Template* known = library.Find(kind.name);
        if (known == nullptr) {
            // Made once per kind and captured, so all copies of a box share one material.
            const auto look = Looks::Lit(std::string(kind.name) + " Box", kind.color);
            // The item loads with the first copy: item icons are painted after the templates register.
            known = &library.Register(kind.name, [&resources, kind, look](Engine::GameObject& root) {
                auto& item = root.AddComponent<Runtime::Interactable::Items::WorldItem>();
                // A failed load is logged and the box is still built, only without its item set
                // here.
                try {
                    item.Item = resources.Load<Config::Inventory::Item::InventoryItemConfig>(kind.itemAsset);
                } catch (const std::exception& error) {
                    Engine::Log::Exception(error, "Loading the item of a lying box");
                }
                // Centred at half its height, the box stands on the root's origin; the collider
                // does too, reaching 0.02 past each side.
                Scenery::Shape(root, Engine::PrimitiveType::Cube, "Box", look, {0, 0.1f, 0}, {0.22f, 0.2f, 0.22f});
                root.AddComponent<Engine::BoxCollider>(glm::vec3(0.26f, 0.24f, 0.26f), glm::vec3(0, 0.12f, 0));
            });
        }
        lying.push_back({kind.itemAsset, known});
    }
    return lying;
}

} // namespace Content
