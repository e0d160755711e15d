#pragma once
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "Engine/Core/TypeName.h"
#include "Engine/Resources/ConfigAsset.h"
#include "Engine/Resources/ConfigAssetError.h"

namespace Engine {

// Named content: config assets and text files by resource name ("GameAudioCatalog",
// "Localization/GameText"). Names use '/' and no extension.
class IResources {
public:
    virtual ~IResources() = default;

    // The text of the named resource, or nullopt when there is none.
    virtual std::optional<std::string> LoadText(const std::string& name) const = 0;

    // The named config asset, loaded once and then shared. Throws ConfigAssetError,
    // naming the asset, when it is missing or cannot be loaded.
    virtual std::shared_ptr<const ConfigAsset> LoadAsset(const std::string& name) = 0;
    // Like LoadAsset, but nullptr when there is no such asset; a broken one still throws.
    virtual std::shared_ptr<const ConfigAsset> TryLoadAsset(const std::string& name) = 0;

    // The named asset as a T (or a class derived from it); another class is a ConfigAssetError.
    template <class T>
    std::shared_ptr<const T> Load(const std::string& name) {
        return As<T>(LoadAsset(name), name);
    }

    template <class T>
    std::shared_ptr<const T> TryLoad(const std::string& name) {
        auto asset = TryLoadAsset(name);
        return asset ? As<T>(std::move(asset), name) : nullptr;
    }

private:
    template <class T>
    static std::shared_ptr<const T> As(std::shared_ptr<const ConfigAsset> asset, const std::string& name) {
        static_assert(std::is_base_of_v<ConfigAsset, T>, "resources load ConfigAsset classes");
        auto typed = std::dynamic_pointer_cast<const T>(asset);
        if (!typed && asset) {
            const ConfigAsset& actual = *asset;
            throw ConfigAssetError(name, "is a " + ShortTypeName(typeid(actual)) + ", not a " +
                                             ShortTypeName(typeid(T)));
        }
        return typed;
    }
};

} // namespace Engine
