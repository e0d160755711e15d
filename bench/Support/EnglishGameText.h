/*
 * Reads the catalogue file into the caller's resources under the key the localization looks for,
 * then points the static localization at those resources, a private settings store and an
 * application whose system language is English. The resources are held by address, so they must
 * outlive this object.
 */
#pragma once
// The game's text catalogue from the source tree, read into the given resources and used in
// English for as long as this lives.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Engine/Platform/Application.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Resources/MemoryResources.h"
#include "Runtime/Localization/GameLocalization.h"

namespace BenchSupport {

class EnglishGameText {
public:
    explicit EnglishGameText(Engine::MemoryResources& resources) {
        using Runtime::Localization::GameLocalization;
        std::ifstream in(std::string(GARDEN_SOURCE_DIR) + "/Content/Resources/Localization/GameText.json");
        std::stringstream text;
        text << in.rdbuf();
        resources.AddText(GameLocalization::CatalogResource, text.str());
        Engine::ApplicationOptions options;
        options.SystemLanguage = "en";
        options.DataFolder = "/tmp";
        application_ = std::make_unique<Engine::Application>(fileSystem_, options);
        GameLocalization::Reset();
        GameLocalization::Configure({&resources, &settings_, application_.get()});
    }
    ~EnglishGameText() {
        // The destructor body runs before the members go, so the localization drops its pointers
        // to settings_ and application_ while both still exist.
        Runtime::Localization::GameLocalization::Reset();
        Runtime::Localization::GameLocalization::Configure({});
    }
    // The localization holds addresses of this object's members, so a copy could not take its
    // place.
    EnglishGameText(const EnglishGameText&) = delete;
    EnglishGameText& operator=(const EnglishGameText&) = delete;

private:
    // The application is built on this file system, so it is declared first and destroyed last.
    Engine::LocalFileSystem fileSystem_;
    Engine::MemoryStoredSettings settings_;
    std::unique_ptr<Engine::Application> application_;
};

} // namespace BenchSupport
