/*
 * Derives an asset's short name by cutting through the last slash.
 */
#include "Engine/Resources/ConfigAsset.h"

namespace Engine {

std::string ConfigAsset::AssetName() const {
    const auto slash = name_.rfind('/');
    return slash == std::string::npos ? name_ : name_.substr(slash + 1);
}

} // namespace Engine
