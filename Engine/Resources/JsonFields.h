#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "Engine/Resources/AssetLoadContext.h"

// Readers for the fields of a config asset's JSON object. A missing field gives the
// fallback (pass the member's current value to keep the class default); a field of the
// wrong type fails the asset through the context, naming the field:
//
//     Amount = ReadInt(data, "Amount", Amount, context);
//     Tint = ReadColor(data, "Tint", Tint, context);
namespace Engine {

bool HasField(const nlohmann::json& data, std::string_view field);

float ReadFloat(const nlohmann::json& data, std::string_view field, float fallback, const AssetLoadContext& context);
int ReadInt(const nlohmann::json& data, std::string_view field, int fallback, const AssetLoadContext& context);
bool ReadBool(const nlohmann::json& data, std::string_view field, bool fallback, const AssetLoadContext& context);
std::string ReadString(const nlohmann::json& data, std::string_view field, const std::string& fallback,
                       const AssetLoadContext& context);
std::vector<std::string> ReadStringList(const nlohmann::json& data, std::string_view field,
                                        const std::vector<std::string>& fallback, const AssetLoadContext& context);
// An array of 3 or 4 numbers (alpha 1 when left out), or "#RRGGBB" / "#RRGGBBAA".
glm::vec4 ReadColor(const nlohmann::json& data, std::string_view field, const glm::vec4& fallback,
                    const AssetLoadContext& context);
// An array of numbers, or an object with "x", "y" (and "z").
glm::vec2 ReadVec2(const nlohmann::json& data, std::string_view field, const glm::vec2& fallback,
                   const AssetLoadContext& context);
glm::vec3 ReadVec3(const nlohmann::json& data, std::string_view field, const glm::vec3& fallback,
                   const AssetLoadContext& context);

// The field's array or object, or nullptr when it is missing.
const nlohmann::json* ReadArray(const nlohmann::json& data, std::string_view field, const AssetLoadContext& context);
const nlohmann::json* ReadObject(const nlohmann::json& data, std::string_view field, const AssetLoadContext& context);

// The name in a reference field: a string, or null / missing / "" for no reference.
std::string ReadReferenceName(const nlohmann::json& data, std::string_view field, const AssetLoadContext& context);

// The asset a reference field names, nullptr when it names none.
template <class T>
std::shared_ptr<const T> ReadAsset(const nlohmann::json& data, std::string_view field, AssetLoadContext& context) {
    return context.Asset<T>(ReadReferenceName(data, field, context));
}

// The template a reference field names, nullptr when it names none.
inline const Template* ReadTemplate(const nlohmann::json& data, std::string_view field, AssetLoadContext& context) {
    return context.TemplateRef(ReadReferenceName(data, field, context));
}

// The sprite or font a reference field names, nullptr when it names none; a name that
// resolves to nothing fails the asset, naming the field and the sprite or font.
inline std::shared_ptr<const UI::Sprite> ReadSprite(const nlohmann::json& data, std::string_view field,
                                                    AssetLoadContext& context) {
    return context.SpriteRef(ReadReferenceName(data, field, context), std::string(field));
}
inline std::shared_ptr<const UI::Font> ReadFont(const nlohmann::json& data, std::string_view field,
                                                AssetLoadContext& context) {
    return context.FontRef(ReadReferenceName(data, field, context), std::string(field));
}

} // namespace Engine
