/*
 * Builds the default services and registers them with the host. The file system comes first
 * because the application, the resources and the settings are each constructed from it. The
 * settings are left to a callback, since their path depends on the application's persistent data
 * folder; the others are made at once.
 */
#include "Engine/Platform/PlatformServices.h"

#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/DefaultRandomValueSource.h"
#include "Engine/Platform/FileStoredSettings.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Platform/SystemUtcClock.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/Template.h"

namespace Engine {

void InstallPlatformServices(Host& host) {
    auto fileSystem = std::make_shared<LocalFileSystem>();
    host.Provide<IFileSystem>(fileSystem);

    ApplicationOptions appOptions;
    appOptions.DataFolder = host.Options().DataDirectory;
    auto application = std::make_shared<Application>(*fileSystem, appOptions);
    // One object goes in under both its concrete type and its interface, so users of either see
    // the same state.
    host.Provide<Application>(application);
    host.Provide<IApplication>(application);

    host.Provide<IUtcClock>(std::make_shared<SystemUtcClock>());
    host.Provide<IRandomValueSource>(std::make_shared<DefaultRandomValueSource>());

    auto registry = std::make_shared<AssetTypeRegistry>();
    host.Provide<AssetTypeRegistry>(registry);
    // The lambda below holds this bare pointer, so the host's template library has to outlive any
    // lookup made through it.
    TemplateLibrary* templates = &host.Templates();
    auto resources = std::make_shared<ContentResources>(
        *fileSystem, CombinePath(host.Options().ContentDirectory, "Resources"), *registry,
        [templates](const std::string& name) { return templates->Find(name); });
    host.Provide<IResources>(resources);

    // Keep the shared pieces alive for as long as the lazily made settings may live.
    host.ProvideLazily<IStoredSettings>([fileSystem, application]() -> std::shared_ptr<IStoredSettings> {
        return std::make_shared<FileStoredSettings>(
            *fileSystem, CombinePath(application->PersistentDataPath(), FileStoredSettings::DefaultFileName));
    });
}

} // namespace Engine
