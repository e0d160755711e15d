/*
 * Turns JSON fields into theme values. Most readers look the value up with Field, return the
 * caller's fallback when it gives null, and report a malformed value through context.Fail.
 * ReadEnumName does the name matching for both colour tokens and font styles, while ReadNested
 * runs a reader on a sub-object and extends the field path in its errors.
 */
#include "Runtime/UI/Theme/UiThemeJson.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Runtime::UI::Theme::Json {

namespace {

// Positions are cast directly to and from UiColorToken, so the order must follow the enum's
// values. The closing nullptr ends the searches in ReadEnumName and NameList.
const char* const TokenNames[] = {"Backdrop", "Panel", "PanelSecondary", "Surface", "SurfaceHover",
                                  "SurfacePressed", "DisabledSurface", "DisabledBorder", "Border", "Accent",
                                  "AccentSoft", "AccentSelected", "Text", "TextMuted", "Success",
                                  "Purchase", "PurchaseHover", "Warning", "Danger", "DangerHover", nullptr};

// Gives null when data is no object, the field is absent or its value is JSON null, so writing
// null in an asset also means the fallback. The pointer refers into data and must not outlive it.
const nlohmann::json* Field(const nlohmann::json& data, std::string_view field) {
    if (!data.is_object()) return nullptr;
    const auto it = data.find(std::string(field));
    return it == data.end() || it->is_null() ? nullptr : &*it;
}

std::string Quoted(std::string_view field) { return "field '" + std::string(field) + "'"; }

std::string NameList(const char* const* names) {
    std::string list;
    for (const char* const* n = names; *n; ++n) list += (list.empty() ? "" : ", ") + std::string(*n);
    return list;
}

} // namespace

const char* TokenName(UiColorToken token) {
    const int index = static_cast<int>(token);
    // The range check also catches numbers cast to the enum that match no token.
    return index >= 0 && index < UiColorTokenCount ? TokenNames[index] : "?";
}

// Matching is exact, including case: with TokenNames, "Accent" gives 9 and "accent" fails. The
// code relies on Fail not returning, as a non-string would otherwise reach get_ref and an unknown
// name would run off the end without a result.
int ReadEnumName(const nlohmann::json& data, std::string_view field, int fallback, const char* const* names,
                 const Engine::AssetLoadContext& context) {
    const nlohmann::json* value = Field(data, field);
    if (!value) return fallback;
    if (!value->is_string()) context.Fail(Quoted(field) + " must be a name (one of " + NameList(names) + ")");
    const auto& text = value->get_ref<const std::string&>();
    for (int i = 0; names[i]; ++i) {
        if (text == names[i]) return i;
    }
    context.Fail(Quoted(field) + ": unknown name '" + text + "' (expected one of " + NameList(names) + ")");
}

UiColorToken ReadToken(const nlohmann::json& data, std::string_view field, UiColorToken fallback,
                       const Engine::AssetLoadContext& context) {
    return static_cast<UiColorToken>(ReadEnumName(data, field, static_cast<int>(fallback), TokenNames, context));
}

bool ParseHexColor(std::string_view text, Engine::UI::Color& color) {
    // Eight digits of four bits fill the 32-bit value exactly, so the shifts below lose nothing.
    if (text.size() != 8) return false;
    std::uint32_t value = 0;
    for (char c : text) {
        // The cctype functions are undefined for negative values, which a plain char can hold for
        // non-ASCII bytes.
        const unsigned char u = static_cast<unsigned char>(c);
        if (!std::isxdigit(u)) return false;
        const int digit = std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10;
        // The first digit ends up highest: "FF800040" becomes 0xFF800040.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Written only on success; a failed parse leaves the caller's colour untouched.
    color = Engine::UI::Color::Hex(value);
    return true;
}

Engine::UI::Color ReadHexColor(const nlohmann::json& data, std::string_view field, const Engine::UI::Color& fallback,
                               const Engine::AssetLoadContext& context) {
    const nlohmann::json* value = Field(data, field);
    if (!value) return fallback;
    Engine::UI::Color color;
    // The type test comes first because get_ref throws its own error on a non-string, which would
    // not name the field.
    if (!value->is_string() || !ParseHexColor(value->get_ref<const std::string&>(), color))
        context.Fail(Quoted(field) + " must be a colour written \"RRGGBBAA\", got " + value->dump());
    return color;
}

Engine::UI::FontStyles ReadFontStyles(const nlohmann::json& data, std::string_view field,
                                      Engine::UI::FontStyles fallback, const Engine::AssetLoadContext& context) {
    using Engine::UI::FontStyles;
    static const char* const names[] = {"Normal", "Bold", "Italic", "Underline", "LowerCase", "UpperCase",
                                        "Strikethrough", nullptr};
    // Parallel to names: the index found there selects the flag here, so both lists must change
    // together.
    static const FontStyles flags[] = {FontStyles::Normal, FontStyles::Bold, FontStyles::Italic,
                                       FontStyles::Underline, FontStyles::LowerCase, FontStyles::UpperCase,
                                       FontStyles::Strikethrough};
    const nlohmann::json* value = Field(data, field);
    if (!value) return fallback;
    nlohmann::json list = value->is_array() ? *value : nlohmann::json::array({*value});
    // A given list replaces the fallback and is not added to it: ["Bold", "Italic"] gives just
    // those two flags, and [] leaves Normal.
    FontStyles styles = FontStyles::Normal;
    for (const auto& item : list) {
        // ReadEnumName looks values up by field, so each item is wrapped under the list's own
        // field name, which errors then mention. A null item counts as absent and takes fallback
        // 0, Normal.
        const nlohmann::json wrapped = {{std::string(field), item}};
        styles = styles | flags[ReadEnumName(wrapped, field, 0, names, context)];
    }
    return styles;
}

void ReadNested(const nlohmann::json& data, std::string_view field, Engine::AssetLoadContext& context,
                const std::function<void(const nlohmann::json&)>& read) {
    const nlohmann::json* object = Engine::ReadObject(data, field, context);
    if (!object) return;
    try {
        read(*object);
    } catch (const Engine::ConfigAssetError& error) {
        const std::string message = error.what();
        const std::string prefix = context.AssetName() + ": field '";
        // Only messages starting with this asset's name and a field are rewritten; others pass on
        // unchanged. For field "Primary", a failure on 'Text' becomes 'Primary.Text', and each
        // enclosing ReadNested puts its own field in front.
        if (message.rfind(prefix, 0) != 0) throw;
        throw Engine::ConfigAssetError(prefix + std::string(field) + "." + message.substr(prefix.size()));
    }
}

SpritePtr ReadSpriteField(const nlohmann::json& data, std::string_view field, const SpritePtr& fallback,
                          Engine::AssetLoadContext& context) {
    if (!Engine::HasField(data, field)) return fallback;
    return Engine::ReadSprite(data, field, context);
}

} // namespace Runtime::UI::Theme::Json
