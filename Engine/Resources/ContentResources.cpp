/*
 * Loads named resources from a content folder, either as text or as typed assets. An asset load
 * checks the name, the cache and the stack of names in progress before it looks for a file and
 * parses it. Parse creates the object through the registry and runs its Load with a context whose
 * asset references lead back into LoadNamed, so references load recursively and share the cache
 * and the stack. An asset enters the cache only after its Load returns, which is why cycles must
 * be caught by the stack.
 */
#include "Engine/Resources/ContentResources.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/ContentLocation.h"

namespace Engine {
namespace {

// Pops the name again however the load ends.
class LoadingScope {
public:
    LoadingScope(std::vector<std::string>& loading, const std::string& name) : loading_(loading) {
        loading_.push_back(name);
    }
    // Nested scopes end in reverse order, so the last entry is the one this scope pushed. If a
    // failed load left its name behind, the next try would be reported as a cycle.
    ~LoadingScope() { loading_.pop_back(); }
    // A copy would pop twice for one push.
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    std::vector<std::string>& loading_;
};

} // namespace

bool IsValidResourceName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would wrongly count as
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\') return false;
    }
    std::size_t start = 0;
    for (;;) {
        const auto slash = name.find('/', start);
        // "Items/../x" is refused at its second segment, and "Items/" at the empty segment after
        // the slash.
        const auto segment = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

ContentResources::ContentResources(IFileSystem& fileSystem, std::string root, const AssetTypeRegistry& registry,
                                   TemplateResolver templates)
    : fileSystem_(fileSystem), root_(std::move(root)), registry_(registry), templates_(std::move(templates)) {
    // Tests the member because the parameter has already been moved from.
    if (root_.empty()) throw ArgumentError("The content folder cannot be empty.");
}

std::string ContentResources::DefaultRoot() { return CombinePath(ContentDirectoryOrFirstCandidate(), "Resources"); }

std::optional<std::string> ContentResources::FindFile(const std::string& name,
                                                      std::initializer_list<const char*> extensions) const {
    for (const char* extension : extensions) {
        const std::string path = CombinePath(root_, name + extension);
        if (fileSystem_.FileExists(path)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> ContentResources::LoadText(const std::string& name) const {
    if (!IsValidResourceName(name)) {
        throw ArgumentError("'" + name + "' is not a valid resource name.");
    }
    const auto path = FindFile(name, {".txt", ".json", ""});
    if (!path) return std::nullopt;
    // Text is read again on each call; the cache holds only assets.
    return fileSystem_.ReadAllText(*path);
}

std::shared_ptr<const ConfigAsset> ContentResources::LoadAsset(const std::string& name) {
    return LoadNamed(name, true);
}

std::shared_ptr<const ConfigAsset> ContentResources::TryLoadAsset(const std::string& name) {
    return LoadNamed(name, false);
}

// The required flag matters only when no file exists; a bad name, a cycle or a broken file throws
// either way.
std::shared_ptr<const ConfigAsset> ContentResources::LoadNamed(const std::string& name, bool required) {
    if (!IsValidResourceName(name)) throw ConfigAssetError(name, "is not a valid resource name");
    if (const auto cached = cache_.find(name); cached != cache_.end()) return cached->second;

    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        std::string chain;
        // The chain starts at the first occurrence of the name, not at the outermost load. With X,
        // A and B in progress and B asking for A, the message reads "reference cycle A -> B -> A".
        for (auto it = std::find(loading_.begin(), loading_.end(), name); it != loading_.end(); ++it) {
            chain += *it + " -> ";
        }
        throw ConfigAssetError(name, "reference cycle " + chain + name);
    }

    const auto path = FindFile(name, {".json", ""});
    if (!path) {
        if (!required) return nullptr;
        throw ConfigAssetError(name, "no asset file '" + CombinePath(root_, name + ".json") + "'");
    }

    // Must stay alive through Parse, since that is where references re-enter LoadNamed.
    LoadingScope scope(loading_, name);
    auto asset = Parse(name, *path);
    cache_.emplace(name, asset);
    return asset;
}

std::shared_ptr<const ConfigAsset> ContentResources::Parse(const std::string& name, const std::string& path) {
    std::string text;
    try {
        text = fileSystem_.ReadAllText(path);
    } catch (const std::exception& error) {
        throw ConfigAssetError(name, std::string("could not be read: ") + error.what());
    }

    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw ConfigAssetError(name, "malformed JSON in '" + path + "': " + error.what());
    }
    if (!data.is_object()) throw ConfigAssetError(name, "'" + path + "' must hold a JSON object");

    const auto type = data.find("$type");
    if (type == data.end() || !type->is_string()) {
        throw ConfigAssetError(name, "'" + path + "' has no \"$type\" string naming its asset class");
    }
    // This reference points into data, which must stay unchanged while it is in use.
    const auto& typeName = type->get_ref<const std::string&>();
    auto asset = registry_.Create(typeName);
    if (!asset) throw ConfigAssetError(name, "unknown asset type '" + typeName + "'");

    // Set before Load so that the asset can already use its name there.
    asset->SetName(name);
    // The context is local to this call, so an asset must not hold on to it after Load. It gets
    // copies of the resolvers, and references are loaded as required, even below a TryLoadAsset.
    AssetLoadContext context(
        name, [this](const std::string& reference) { return LoadNamed(reference, true); }, templates_);
    context.SetSpriteResolver(sprites_);
    context.SetFontResolver(fonts_);
    try {
        asset->Load(data, context);
    } catch (const ConfigAssetError&) {
        // This error already names its asset. The handler below would match it too and put the
        // name in front again.
        throw;
    } catch (const std::exception& error) {
        // An asset class that reads the JSON itself can hit the library's type errors.
        throw ConfigAssetError(name, error.what());
    }
    return asset;
}

} // namespace Engine
