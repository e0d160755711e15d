/*
 * Turns the names an asset's Load finds in its JSON into assets, templates, sprites and fonts by
 * calling the resolvers held here. The lookups share one order: an empty name gives nullptr, an
 * unset resolver fails, and a null result fails. Failures found here go through Fail, which throws
 * a ConfigAssetError carrying the short name of the asset being loaded. A lookup that returns
 * nullptr therefore means the name was empty.
 */
#include "Engine/Resources/AssetLoadContext.h"

#include "Engine/Core/TypeName.h"

namespace Engine {

AssetLoadContext::AssetLoadContext(std::string name, AssetResolver assets, TemplateResolver templates)
    : name_(std::move(name)), assets_(std::move(assets)), templates_(std::move(templates)) {}

std::string AssetLoadContext::AssetName() const {
    const auto slash = name_.rfind('/');
    return slash == std::string::npos ? name_ : name_.substr(slash + 1);
}

void AssetLoadContext::Fail(const std::string& message) const { throw ConfigAssetError(AssetName(), message); }

std::shared_ptr<const ConfigAsset> AssetLoadContext::ResolveAsset(const std::string& name) {
    if (name.empty()) return nullptr;
    if (!assets_) Fail("cannot resolve the reference '" + name + "': no asset loader is available");
    std::shared_ptr<const ConfigAsset> asset;
    try {
        // Only ConfigAssetError is rewrapped; other exceptions pass through. Nested references
        // build a trail: "A: reference 'B' failed: B: reference 'C' failed: C: ...".
        asset = assets_(name);
    } catch (const ConfigAssetError& error) {
        // Keep the referenced asset's own message, but say who asked for it.
        Fail("reference '" + name + "' failed: " + error.what());
    }
    // Checked after the try block, so this error is not caught and wrapped a second time.
    if (!asset) Fail("reference '" + name + "' names no asset");
    return asset;
}

const Template* AssetLoadContext::TemplateRef(const std::string& name) {
    if (name.empty()) return nullptr;
    if (!templates_) Fail("cannot resolve the template '" + name + "': no template resolver is available");
    const Template* found = nullptr;
    try {
        found = templates_(name);
    } catch (const std::exception& error) {
        Fail("template '" + name + "' failed: " + error.what());
    }
    // The template is handed on as a raw pointer, so nothing here keeps it alive.
    if (found == nullptr) Fail("unknown template '" + name + "'");
    return found;
}

namespace {
// The prefix carries its own separator, as in "field 'Icon': unknown sprite 'x'"; an empty field
// adds nothing.
std::string InField(const std::string& field) { return field.empty() ? std::string() : "field '" + field + "': "; }
} // namespace

std::shared_ptr<const UI::Sprite> AssetLoadContext::SpriteRef(const std::string& name, const std::string& field) {
    if (name.empty()) return nullptr;
    if (!sprites_) Fail(InField(field) + "cannot resolve the sprite '" + name + "': no sprite registry is available");
    auto found = sprites_(name);
    if (!found) Fail(InField(field) + "unknown sprite '" + name + "'");
    return found;
}

std::shared_ptr<const UI::Font> AssetLoadContext::FontRef(const std::string& name, const std::string& field) {
    if (name.empty()) return nullptr;
    if (!fonts_) Fail(InField(field) + "cannot resolve the font '" + name + "': no font library is available");
    std::shared_ptr<const UI::Font> found;
    try {
        found = fonts_(name);
    } catch (const std::exception& error) {
        Fail(InField(field) + "font '" + name + "' failed: " + error.what());
    }
    if (!found) Fail(InField(field) + "unknown font '" + name + "'");
    return found;
}

void AssetLoadContext::FailWrongType(const std::string& reference, const ConfigAsset& asset,
                                     const std::type_info& expected) const {
    // ConfigAsset is polymorphic, so typeid on the reference gives the object's real class, not
    // the base.
    Fail("reference '" + reference + "' is a " + ShortTypeName(typeid(asset)) + ", not a " +
         ShortTypeName(expected));
}

} // namespace Engine
