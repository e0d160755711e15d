#pragma once

namespace Engine {

class Host;

// Gives a host its default platform services: IFileSystem, IApplication, IUtcClock,
// IRandomValueSource, AssetTypeRegistry, IResources (Content/Resources) and, made on first
// use, IStoredSettings (settings.json in the data folder).
void InstallPlatformServices(Host& host);

} // namespace Engine
