#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"

namespace Engine {

// Which C++ class each "$type" of an asset file stands for.
class AssetTypeRegistry {
public:
    using Factory = std::function<std::shared_ptr<ConfigAsset>()>;

    // Registers T under typeName; T is made with its default constructor, so fields an
    // asset file leaves out keep their defaults. A name can be registered once.
    template <class T>
    void Register(const std::string& typeName) {
        static_assert(std::is_base_of_v<ConfigAsset, T>, "asset types derive from Engine::ConfigAsset");
        static_assert(std::is_default_constructible_v<T>, "asset types need a default constructor");
        Add(typeName, [] { return std::make_shared<T>(); });
    }

    // Throws ArgumentError for an empty or already registered name or an empty factory.
    void Add(const std::string& typeName, Factory factory);

    bool Contains(const std::string& typeName) const;
    // A new, not yet loaded asset of the type; nullptr when the name is not registered.
    std::shared_ptr<ConfigAsset> Create(const std::string& typeName) const;
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

} // namespace Engine
