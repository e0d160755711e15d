#pragma once

namespace Engine {
class Template;
}

namespace Runtime::UI::Theme {

enum class UiWindowId {
    Settings = 0,
    BioRootWorkbench = 1,
    MainHud = 2,
    PlayerInventory = 3,
    MerchantShop = 4,
    DeliveryChest = 5,
    SeedBreeding = 6,
    Lose = 7,
    ZombieEncyclopedia = 8,
};

// One window of the catalogue: its id, its template and whether it is made up front.
class UiWindowCatalogEntry {
public:
    UiWindowCatalogEntry(UiWindowId id, const Engine::Template* windowTemplate, bool preload)
        : id_(id), template_(windowTemplate), preload_(preload) {}

    UiWindowId Id() const { return id_; }
    const Engine::Template* WindowTemplate() const { return template_; }
    bool Preload() const { return preload_; }

private:
    UiWindowId id_;
    const Engine::Template* template_;
    bool preload_;
};

} // namespace Runtime::UI::Theme
