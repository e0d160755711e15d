#pragma once
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Platform/IFileSystem.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"

namespace Engine {

// Named resources read from a content folder: the asset "Items/PeaShooter" is the file
// <root>/Items/PeaShooter.json, a JSON object whose "$type" names a class registered in
// the registry (which must outlive this object). Loaded assets are kept per name; a
// failed load is not kept, so it is tried again next time.
class ContentResources final : public IResources {
public:
    using TemplateResolver = AssetLoadContext::TemplateResolver;

    ContentResources(IFileSystem& fileSystem, std::string root, const AssetTypeRegistry& registry,
                     TemplateResolver templates = {});

    // The Resources folder of the content found beside the executable.
    static std::string DefaultRoot();

    const std::string& Root() const { return root_; }
    void SetTemplateResolver(TemplateResolver templates) { templates_ = std::move(templates); }
    // Where assets' sprite and font names resolve (the UI's sprite registry and font library).
    void SetSpriteResolver(AssetLoadContext::SpriteResolver sprites) { sprites_ = std::move(sprites); }
    void SetFontResolver(AssetLoadContext::FontResolver fonts) { fonts_ = std::move(fonts); }

    // <root>/<name>.txt, <root>/<name>.json or <root>/<name>, the first that exists.
    // A name that leaves the folder ("../x", "/etc/x") is an ArgumentError.
    std::optional<std::string> LoadText(const std::string& name) const override;
    std::shared_ptr<const ConfigAsset> LoadAsset(const std::string& name) override;
    std::shared_ptr<const ConfigAsset> TryLoadAsset(const std::string& name) override;

    void ClearCache() { cache_.clear(); }

private:
    std::shared_ptr<const ConfigAsset> LoadNamed(const std::string& name, bool required);
    std::shared_ptr<const ConfigAsset> Parse(const std::string& name, const std::string& path);
    std::optional<std::string> FindFile(const std::string& name, std::initializer_list<const char*> extensions) const;

    IFileSystem& fileSystem_;
    std::string root_;
    const AssetTypeRegistry& registry_;
    TemplateResolver templates_;
    AssetLoadContext::SpriteResolver sprites_;
    AssetLoadContext::FontResolver fonts_;
    std::unordered_map<std::string, std::shared_ptr<const ConfigAsset>> cache_;
    std::vector<std::string> loading_; // names being loaded, outermost first
};

// Whether a resource name stays inside its folder: not empty, relative, and no empty,
// "." or ".." segment, backslash or control character.
bool IsValidResourceName(const std::string& name);

} // namespace Engine
