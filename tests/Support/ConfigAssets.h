#pragma once
// Game tests only (it paints the game's sprites): the engine's tests never include it.
#include <filesystem>
#include <memory>
#include <string>

#include "Content/UiArt/UiArt.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/TempFolder.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/UI/SpriteRegistry.h"

namespace TestSupport {

// The game's sprites, painted once per test binary, so that item icons resolve.
inline const Engine::UI::SpriteRegistry& GameSprites() {
    static const Engine::UI::SpriteRegistry sprites = [] {
        Engine::UI::SpriteRegistry registry;
        Content::UiArt::GenerateUiArt(registry);
        return registry;
    }();
    return sprites;
}

// The message of the ConfigAssetError the load throws, or "(loaded)" when it loads.
template <class Load>
std::string ConfigLoadError(Load&& load) {
    try {
        load();
    } catch (const Engine::ConfigAssetError& error) {
        return error.what();
    }
    return "(loaded)";
}

// Config assets loaded as the game loads them: from asset files a test writes into its own
// folder, or from the game's Content/Resources. The test registers the types it reads.
struct ConfigAssetFiles {
    // Resources over the folder (the test's own unless given), icons resolving to the
    // game's sprites and templates through the resolver when there is one.
    std::unique_ptr<Engine::ContentResources> Resources(const std::filesystem::path& root,
                                                        Engine::ContentResources::TemplateResolver templates = {}) {
        auto resources = std::make_unique<Engine::ContentResources>(fileSystem, root.string(), registry, std::move(templates));
        resources->SetSpriteResolver([](const std::string& name) { return GameSprites().Find(name); });
        return resources;
    }
    std::unique_ptr<Engine::ContentResources> Resources() { return Resources(folder.Path()); }

    Engine::AssetTypeRegistry registry;
    Engine::LocalFileSystem fileSystem;
    TempFolder folder;
};

} // namespace TestSupport
