/*
 * Reads three contact fields from JSON and then checks their form, reporting a bad value through
 * the load context with the field's name. An empty value passes both checks, so a field can be
 * left unset. The checks look at the text alone and contact nothing.
 */
#include "Runtime/UI/Windows/GardenLinksConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"

namespace Runtime::UI::Windows {
namespace {

void RequireHttps(const std::string& url, const char* field, const Engine::AssetLoadContext& context) {
    if (url.empty()) return;
    // The prefix is 8 characters long, so the size test refuses a bare scheme with nothing after
    // it.
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8 &&
                       url.find_first_of(" \t\r\n\"'<>") == std::string::npos;
    if (!https) context.Fail(std::string(field) + " must be an https address.");
}

// One "@" between a name and a dotted domain, nothing that would break a mail link.
void RequireEmail(const std::string& address, const char* field, const Engine::AssetLoadContext& context) {
    if (address.empty()) return;
    const std::size_t at = address.find('@');
    const std::string domain = at == std::string::npos ? std::string() : address.substr(at + 1);
    const std::size_t dot = domain.find('.');
    // The terms run in order: back() is reached only once a dot was found, so domain is not empty
    // there. A domain of "ab.cd" has its dot at 2 and passes; ".cd" has it at 0 and fails.
    const bool valid = at != std::string::npos && at > 0 && domain.find('@') == std::string::npos &&
                       dot != std::string::npos && dot > 0 && domain.back() != '.' &&
                       address.find_first_of(" \t\r\n\"'<>,;:/\\?&=") == std::string::npos;
    if (!valid) context.Fail(std::string(field) + " must be an e-mail address.");
}

} // namespace

void GardenLinksConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    SupportEmail = Engine::ReadString(data, "SupportEmail", SupportEmail, context);
    StoreUrl = Engine::ReadString(data, "StoreUrl", StoreUrl, context);
    CommunityUrl = Engine::ReadString(data, "CommunityUrl", CommunityUrl, context);
    RequireEmail(SupportEmail, "SupportEmail", context);
    RequireHttps(StoreUrl, "StoreUrl", context);
    RequireHttps(CommunityUrl, "CommunityUrl", context);
}

} // namespace Runtime::UI::Windows
