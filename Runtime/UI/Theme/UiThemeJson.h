#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/UI/Color.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Text/TextOptions.h"
#include "Runtime/UI/Theme/UiColorToken.h"

// Field readers shared by the theme assets: enum members by name, colours as
// "RRGGBBAA", sprites by registry name. A missing field keeps the fallback; a bad one
// fails the asset, naming the field.
namespace Runtime::UI::Theme::Json {

using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

UiColorToken ReadToken(const nlohmann::json& data, std::string_view field, UiColorToken fallback,
                       const Engine::AssetLoadContext& context);
Engine::UI::Color ReadHexColor(const nlohmann::json& data, std::string_view field, const Engine::UI::Color& fallback,
                               const Engine::AssetLoadContext& context);
// A list of flag names ("Bold", "UpperCase"...), one name, or [] for none.
Engine::UI::FontStyles ReadFontStyles(const nlohmann::json& data, std::string_view field,
                                      Engine::UI::FontStyles fallback, const Engine::AssetLoadContext& context);
// The field's value as one of the names; its index. names ends with nullptr.
int ReadEnumName(const nlohmann::json& data, std::string_view field, int fallback, const char* const* names,
                 const Engine::AssetLoadContext& context);
// Runs read on the field's object when there is one; a field it fails on is named with
// the object's field in front ("Primary.Text").
void ReadNested(const nlohmann::json& data, std::string_view field, Engine::AssetLoadContext& context,
                const std::function<void(const nlohmann::json&)>& read);

SpritePtr ReadSpriteField(const nlohmann::json& data, std::string_view field, const SpritePtr& fallback,
                          Engine::AssetLoadContext& context);

const char* TokenName(UiColorToken token);
// "RRGGBBAA" (upper or lower case hex, nothing else) into a colour; false when malformed.
bool ParseHexColor(std::string_view text, Engine::UI::Color& color);

} // namespace Runtime::UI::Theme::Json
