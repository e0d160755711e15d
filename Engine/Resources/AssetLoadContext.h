#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "Engine/Resources/ConfigAsset.h"
#include "Engine/Resources/ConfigAssetError.h"

namespace Engine {

class Template;
namespace UI {
class Font;
class Sprite;
} // namespace UI

// What an asset's Load can ask while it reads its JSON: references to other assets and
// to templates by name, and a way to fail with a message naming the asset.
class AssetLoadContext {
public:
    // Loads another asset by resource name; throws ConfigAssetError when it cannot.
    using AssetResolver = std::function<std::shared_ptr<const ConfigAsset>(const std::string& name)>;
    // A template by name; nullptr when there is none.
    using TemplateResolver = std::function<const Template*(const std::string& name)>;
    // A sprite or a font by name; nullptr when there is none.
    using SpriteResolver = std::function<std::shared_ptr<const UI::Sprite>(const std::string& name)>;
    using FontResolver = std::function<std::shared_ptr<const UI::Font>(const std::string& name)>;

    AssetLoadContext(std::string name, AssetResolver assets, TemplateResolver templates = {});

    // The resource name being loaded ("Items/PeaShooter") and its last segment ("PeaShooter").
    const std::string& Name() const { return name_; }
    std::string AssetName() const;

    // The asset a reference names, checked to be a T. An empty name is no reference and
    // gives nullptr; a missing, broken or differently typed asset fails this asset.
    template <class T>
    std::shared_ptr<const T> Asset(const std::string& name) {
        static_assert(std::is_base_of_v<ConfigAsset, T>, "config asset references must name ConfigAsset classes");
        auto asset = ResolveAsset(name);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<const T>(asset);
        if (!typed) FailWrongType(name, *asset, typeid(T));
        return typed;
    }

    // The template a reference names. An empty name gives nullptr; an unknown one fails.
    const Template* TemplateRef(const std::string& name);

    // The sprite or font a reference names. An empty name gives nullptr; a name that
    // resolves to nothing fails the asset, naming the sprite or font.
    // The field, when given, is named in the message too.
    std::shared_ptr<const UI::Sprite> SpriteRef(const std::string& name, const std::string& field = {});
    std::shared_ptr<const UI::Font> FontRef(const std::string& name, const std::string& field = {});
    void SetSpriteResolver(SpriteResolver sprites) { sprites_ = std::move(sprites); }
    void SetFontResolver(FontResolver fonts) { fonts_ = std::move(fonts); }

    // Throws ConfigAssetError("<AssetName>: <message>").
    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::shared_ptr<const ConfigAsset> ResolveAsset(const std::string& name);
    [[noreturn]] void FailWrongType(const std::string& reference, const ConfigAsset& asset,
                                    const std::type_info& expected) const;

    std::string name_;
    AssetResolver assets_;
    TemplateResolver templates_;
    SpriteResolver sprites_;
    FontResolver fonts_;
};

} // namespace Engine
