#include "Content/Scenes/GardenField.h"

#include <string>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"

namespace Content {

void BuildGardenField(Engine::Scene& scene, Runtime::Installers::GameplayInstaller& installer) {
    Engine::GameObject& field = scene.CreateGameObject("Garden Field");
    auto soil = Engine::Material::Create("Field Soil");
    soil->SetColor("_BaseColor", {0.36f, 0.24f, 0.15f, 1.0f});
    installer.ScenePlantPlaces.clear();
    for (int lane = 0; lane < FieldLanes; ++lane) {
        for (int column = 0; column < FieldColumns; ++column) {
            const std::string cell = std::to_string(lane) + "-" + std::to_string(column);
            Engine::GameObject& object =
                field.CreateChild("PlantPlace L" + std::to_string(lane) + " C" + std::to_string(column));
            object.GetTransform().SetPosition({FieldWestX + FieldLaneSpacing * static_cast<float>(lane), 0.0f,
                                               FieldHouseZ + FieldColumnSpacing * static_cast<float>(column)});
            object.AddComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>().SetId("plant-place-" + cell);
            // Thin and solid, so the player steps over it and the use ray stops on it.
            object.AddComponent<Engine::BoxCollider>(glm::vec3(2.0f, 0.06f, 1.5f), glm::vec3(0.0f, 0.03f, 0.0f));

            // The soil box is the highlight; it sits beside the plants' parent, never in it.
            Engine::GameObject& bed = Engine::CreatePrimitive(object, Engine::PrimitiveType::Cube, "Soil");
            bed.GetTransform().SetLocalPosition({0.0f, 0.04f, 0.0f});
            bed.GetTransform().SetLocalScale({2.0f, 0.08f, 1.5f});
            auto* renderer = bed.GetComponent<Engine::MeshRenderer>();
            renderer->SetSharedMaterial(soil);

            // Plants face the zombies, who come from the far end of the lane; peas fly
            // along the shoot point, that is along this parent's forward.
            Engine::GameObject& parent = object.CreateChild(Runtime::Interactable::Target::PlantPlace::PlantPlace::PlantParentName);
            parent.GetTransform().SetLocalPosition({0.0f, 0.08f, 0.0f});

            auto& place = object.AddComponent<Runtime::Interactable::Target::PlantPlace::PlantPlace>();
            place.SetLaneIndex(lane);
            place.SetColumnIndex(column);
            place.PlantParent = &parent.GetTransform();
            place.HighlightRenderer = renderer;
            installer.ScenePlantPlaces.push_back(&place);
        }
    }
}

} // namespace Content
