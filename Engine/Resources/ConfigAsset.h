#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class AssetLoadContext;
class Template;

// Base of every config asset loaded from Content/Resources/<Name>.json. Each file is a
// JSON object whose "$type" names a registered asset class; the class reads its own
// fields in Load and validates them, failing with ConfigAssetError("<Name>: ...").
class ConfigAsset {
public:
    virtual ~ConfigAsset() = default;

    // The resource name it was loaded under, e.g. "Items/PeaShooter".
    const std::string& Name() const { return name_; }
    // The last segment of Name, the asset's short name: "PeaShooter".
    std::string AssetName() const;

    // Reads fields from the asset's JSON object. References to other assets and to
    // templates are resolved through the context. Throw ConfigAssetError on bad data.
    virtual void Load(const nlohmann::json& data, AssetLoadContext& context) = 0;

    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

} // namespace Engine
