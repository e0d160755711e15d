#pragma once
#include <map>
#include <memory>
#include <string>

#include "Engine/Resources/IResources.h"

namespace Engine {

// Resources handed over by a test: assets made in code and texts.
class MemoryResources final : public IResources {
public:
    // Names the asset and makes it the one loaded under that name.
    void AddAsset(const std::string& name, std::shared_ptr<ConfigAsset> asset);
    void AddText(const std::string& name, std::string text);
    void Remove(const std::string& name);

    std::optional<std::string> LoadText(const std::string& name) const override;
    std::shared_ptr<const ConfigAsset> LoadAsset(const std::string& name) override;
    std::shared_ptr<const ConfigAsset> TryLoadAsset(const std::string& name) override;

private:
    std::map<std::string, std::shared_ptr<const ConfigAsset>, std::less<>> assets_;
    std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace Engine
