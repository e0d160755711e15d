#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// A config asset that cannot be loaded or fails its own checks. The message begins with
// the asset's name and a colon: "PeaShooter: amount must not be negative".
struct ConfigAssetError : std::runtime_error {
    explicit ConfigAssetError(const std::string& message) : std::runtime_error(message) {}
    ConfigAssetError(const std::string& assetName, const std::string& message)
        : std::runtime_error(assetName + ": " + message) {}
};

} // namespace Engine
