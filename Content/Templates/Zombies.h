#pragma once
#include <vector>

namespace Engine {
class IResources;
class Template;
class TemplateLibrary;
} // namespace Engine

namespace Content {

// The zombie templates ("Zombies/Basic", "Zombies/Cone", "Zombies/Bucket",
// "Zombies/DoorCarrier", "Zombies/Crawler"), their corpses and debris, and the drops.
struct ZombieTemplates {
    const Engine::Template* Basic = nullptr;
    const Engine::Template* Cone = nullptr;
    const Engine::Template* Bucket = nullptr;
    const Engine::Template* DoorCarrier = nullptr;
    const Engine::Template* Crawler = nullptr;
    const Engine::Template* ZombieCorpse = nullptr;
    const Engine::Template* CrawlerCorpse = nullptr;
    const Engine::Template* PeaShooterPickup = nullptr;

    std::vector<const Engine::Template*> All() const { return {Basic, Cone, Bucket, DoorCarrier, Crawler}; }
};

// Registers the templates once per library; their type ids are checked to be distinct. Each
// kind's numbers come from its asset "Enemies/<Kind>" ("Enemies/DoorCarrier"): a broken one
// throws ConfigAssetError naming the asset and the field.
ZombieTemplates RegisterZombieTemplates(Engine::TemplateLibrary& templates, Engine::IResources& resources);

} // namespace Content
