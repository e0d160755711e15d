/*
 * Builds plant pots and the small plant models for their growth stages. BuildPlantPot puts the
 * shapes, collider and status card on a given root and wires them into a PlantPot along with the
 * growth recipes. RegisterPlantPotTemplates registers the stage models as templates of their own,
 * plus a laboratory pot whose builder calls BuildPlantPot.
 */
#include "Content/Templates/PlantPots.h"
#include "Content/Templates/Looks.h"
#include "Content/Templates/Scenery.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Plants/Growing/PlantPotStatusView.h"

namespace Content {
namespace {

using Engine::GameObject;
using Engine::PrimitiveType;
using MaterialPtr = std::shared_ptr<Engine::Material>;
using Runtime::Plants::Growing::PlantGrowthRecipeConfig;

using Looks::Lit;
using Scenery::Shape;

// The name is the first part of the stage templates' keys, so changing it changes the keys they
// are found by.
struct Species {
    const char* name;
    glm::vec4 stem;
    glm::vec4 head;
};

constexpr Species AllSpecies[] = {
    {"PeaShooter", {0.2f, 0.55f, 0.18f, 1.0f}, {0.3f, 0.78f, 0.22f, 1.0f}},
    {"FrostPeaShooter", {0.3f, 0.6f, 0.75f, 1.0f}, {0.55f, 0.85f, 1.0f, 1.0f}},
    {"GustMushroom", {0.86f, 0.82f, 0.7f, 1.0f}, {0.6f, 0.42f, 0.78f, 1.0f}},
    {"Watermelon", {0.22f, 0.5f, 0.18f, 1.0f}, {0.2f, 0.62f, 0.24f, 1.0f}},
};

// Stage 1 a sprout, 2 a stem with leaves, 3 the plant with a small head of its colour.
void BuildStage(GameObject& root, const Species& species, int stage, const MaterialPtr& stem, const MaterialPtr& head) {
    // Heights are 0.13, 0.20 and 0.27 for stages 1 to 3. The cylinder is scaled and raised by half
    // the height, so the stem starts at the root's origin.
    const float height = 0.06f + 0.07f * static_cast<float>(stage);
    Shape(root, PrimitiveType::Cylinder, "Stem", stem, {0, height * 0.5f, 0}, {0.03f, height * 0.5f, 0.03f});
    if (stage >= 2) {
        Shape(root, PrimitiveType::Sphere, "Leaf Left", stem, {-0.06f, height * 0.6f, 0}, {0.09f, 0.03f, 0.05f});
        Shape(root, PrimitiveType::Sphere, "Leaf Right", stem, {0.06f, height * 0.7f, 0}, {0.09f, 0.03f, 0.05f});
    }
    const float headSize = stage == 1 ? 0.05f : stage == 2 ? 0.08f : 0.13f;
    // The bud's centre is 0.4 of its size above the stem's top, so it sinks in slightly and leaves
    // no gap: at stage 3 the centre is at 0.322 and the underside at 0.257, below the top at 0.27.
    Shape(root, PrimitiveType::Sphere, std::string(species.name) + " Bud", head, {0, height + headSize * 0.4f, 0},
          {headSize, headSize, headSize});
}

// Returns the image so that its object can be the parent of another, as the frames are for their
// icons.
Engine::UI::Image& UiImage(GameObject& parent, const std::string& name, const glm::vec2& position, const glm::vec2& size,
                           const Engine::UI::Color& color) {
    GameObject& object = Engine::UI::UiFactory::CreateUiObject(name, parent);
    auto& rect = *object.GetComponent<Engine::UI::RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    auto& image = object.AddComponent<Engine::UI::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// A card of three framed icons (soil, seed, result) over a growth bar, facing the bench's
// front; 1 unit is 4 mm, so neighbouring cards on the bench do not overlap.
GameObject& BuildStatusCard(GameObject& pot) {
    GameObject& card = pot.CreateChild("Status");
    card.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({180.0f, 90.0f});
    card.AddComponent<Engine::UI::Canvas>().SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    card.GetTransform().SetLocalPosition({0.0f, 0.72f, 0.0f});
    // Readable from the bench's front, where the player stands.
    card.GetTransform().SetLocalRotation(glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0)));
    // Scales the 180 x 90 card to 0.72 x 0.36 in the pot's space.
    card.GetTransform().SetLocalScale({0.004f, 0.004f, 0.004f});
    // Added before the images because its colour fields supply their starting colours.
    auto& view = card.AddComponent<Runtime::Plants::Growing::PlantPotStatusView>();
    UiImage(card, "Background", {0, 0}, {180.0f, 90.0f}, {0.08f, 0.1f, 0.09f, 0.82f});
    // The last two parameters are references to the view's pointers, so one call both creates the
    // images and links them. The icon leaves 5 units of frame showing on each side.
    const auto frame = [&](const std::string& name, float x, Engine::UI::Image*& frameOut, Engine::UI::Image*& iconOut) {
        frameOut = &UiImage(card, name + " Frame", {x, 12.0f}, {48.0f, 48.0f}, view.InactiveFrameColor);
        iconOut = &UiImage(frameOut->GetGameObject(), name + " Icon", {0, 0}, {38.0f, 38.0f}, view.InactiveIconColor);
    };
    // Steps of 58 between frames 48 wide leave gaps of 10, and the row runs from -82 to 82, the
    // same 164 units as the growth bar.
    frame("Soil", -58.0f, view.SoilFrame, view.SoilIcon);
    frame("Seed", 0.0f, view.SeedFrame, view.SeedIcon);
    frame("Result", 58.0f, view.ResultFrame, view.ResultIcon);
    // Needs the Result frame made just above, since the question mark is its child and shares the
    // icon's 38 x 38 area.
    GameObject& placeholder = Engine::UI::UiFactory::CreateUiObject("Result Placeholder", view.ResultFrame->GetGameObject());
    placeholder.GetComponent<Engine::UI::RectTransform>()->SetSizeDelta({38.0f, 38.0f});
    auto& label = placeholder.AddComponent<Engine::UI::TextLabel>();
    label.SetText("?");
    label.SetFontSize(28.0f);
    view.ResultPlaceholder = &label;
    view.ProgressBack = &UiImage(card, "Progress Back", {0, -30.0f}, {164.0f, 14.0f}, {0.2f, 0.22f, 0.21f, 1.0f});
    // Starts at zero size, so the bar looks empty until the fill is given a size.
    view.ProgressFill = &UiImage(view.ProgressBack->GetGameObject(), "Progress Fill", {0, 0}, {0, 0}, view.ProgressColor);
    return card;
}

} // namespace

// Adds everything to the root it is given and returns the new component, so it serves both the
// template and callers with an object of their own.
Runtime::Plants::Growing::PlantPot& BuildPlantPot(GameObject& root, Engine::IResources& resources) {
    // These statics are made on the first call and shared by every pot, so recolouring one of them
    // would recolour all pots.
    static const MaterialPtr clay = Lit("Plant Pot Clay", {0.66f, 0.36f, 0.22f, 1.0f});
    static const MaterialPtr soil = Lit("Pot Soil", {0.3f, 0.2f, 0.12f, 1.0f});
    static const MaterialPtr seed = Lit("Pot Seed", {0.85f, 0.75f, 0.45f, 1.0f});
    Shape(root, PrimitiveType::Cylinder, "Pot", clay, {0, 0.12f, 0}, {0.3f, 0.12f, 0.3f});
    // The pot's rim is at 0.24 and this thin disc spans 0.235 to 0.255, so the soil shows just
    // above the rim.
    GameObject& soilVisual = Shape(root, PrimitiveType::Cylinder, "Soil", soil, {0, 0.245f, 0}, {0.26f, 0.01f, 0.26f});
    GameObject& seedVisual = Shape(root, PrimitiveType::Sphere, "Seed", seed, {0, 0.27f, 0}, {0.05f, 0.03f, 0.05f});
    GameObject& stages = root.CreateChild("Stages");
    // This height lies within the soil disc, so a stage model placed at this parent's origin grows
    // out of the soil.
    stages.GetTransform().SetLocalPosition({0, 0.25f, 0});
    // The collider rises from the pot's base to 0.6, well above the rim, so it also covers the
    // space where the plant stands.
    root.AddComponent<Engine::BoxCollider>(glm::vec3(0.34f, 0.6f, 0.34f), glm::vec3(0, 0.3f, 0));

    auto& pot = root.AddComponent<Runtime::Plants::Growing::PlantPot>();
    pot.SoilVisual = &soilVisual;
    pot.SeedVisual = &seedVisual;
    pot.StageParent = &stages.GetTransform();
    pot.StatusRoot = &BuildStatusCard(root);
    // Each recipe has its own try block, so one that fails to load is logged and the others still
    // arrive.
    for (const char* name : GrowthRecipeNames) {
        try {
            auto recipe = resources.Load<PlantGrowthRecipeConfig>(name);
            // The first recipe that loads becomes the main one and later ones join the list; if
            // the first name fails, the second takes its place.
            if (pot.Recipe == nullptr) pot.Recipe = recipe;
            else pot.Recipes.push_back(recipe);
        } catch (const std::exception& error) {
            Engine::Log::Exception(error, "Loading a plant pot's growth recipes");
        }
    }
    // A new pot shows neither soil nor seed.
    soilVisual.SetActive(false);
    seedVisual.SetActive(false);
    return pot;
}

// Stage keys join species, "GrowthStage" and number, as in "PeaShooterGrowthStage1"; four species
// with three stages give twelve templates. The pot's builder holds the resources by reference, so
// they must outlive its use.
void RegisterPlantPotTemplates(Engine::TemplateLibrary& templates, Engine::IResources& resources) {
    for (const Species& species : AllSpecies) {
        // Both materials are created once per species and captured by shared pointer, so its three
        // stages and all their copies use the same pair.
        const MaterialPtr stem = Lit(std::string(species.name) + " Stem", species.stem);
        const MaterialPtr head = Lit(std::string(species.name) + " Head", species.head);
        for (int stage = 1; stage <= 3; ++stage) {
            templates.Register(std::string(species.name) + "GrowthStage" + std::to_string(stage),
                               [species, stage, stem, head](GameObject& root) { BuildStage(root, species, stage, stem, head); });
        }
    }
    // Recipes are loaded each time a pot is built, not at registration.
    templates.Register(LaboratoryPotTemplateName, [&resources](GameObject& root) { BuildPlantPot(root, resources); });
}

} // namespace Content
