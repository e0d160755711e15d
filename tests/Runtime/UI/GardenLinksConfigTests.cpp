/*
 * Checks which links and support addresses the garden's link settings accept when loaded from
 * JSON. Each case goes through one helper that parses the text and loads a fresh config, so a
 * rejected value surfaces as an exception from that helper.
 */
#include <gtest/gtest.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"

namespace {

using Runtime::UI::Windows::GardenLinksConfig;

GardenLinksConfig Load(const char* json) {
    GardenLinksConfig config;
    // The lookup returns null for whatever it is asked, as these settings need no other asset. The
    // context's name is where the "GardenLinks: " in the error messages comes from.
    Engine::AssetLoadContext context("UI/GardenLinks", [](const std::string&) { return nullptr; });
    config.Load(nlohmann::json::parse(json), context);
    return config;
}

TEST(GardenLinksConfig, TakesHttpsAddressesOnly) {
    const auto links = Load(R"({"CommunityUrl": "https://community.example/garden", "SupportEmail": "a@b.example"})");
    EXPECT_EQ(links.CommunityUrl, "https://community.example/garden");
    EXPECT_EQ(links.SupportEmail, "a@b.example");
    // Fields may be left out, and dots and a plus sign are allowed before the @.
    EXPECT_EQ(Load(R"({"SupportEmail": "help.desk+garden@mail.garden.example"})").SupportEmail,
              "help.desk+garden@mail.garden.example");
}

TEST(GardenLinksConfig, AMalformedLinkOrAddressFailsTheLoadNamingItsField) {
    // Each text sets a single field, so the name in the message can only refer to that one. The
    // script link needs the longer raw string delimiter because its own closing bracket and quote
    // would end a plain one.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"CommunityUrl": "http://community.example"})", "CommunityUrl"},
        {R"({"StoreUrl": "file:///etc/passwd"})", "StoreUrl"},
        {R"({"CommunityUrl": "https://a b"})", "CommunityUrl"},
        {R"j({"CommunityUrl": "javascript:alert(1)"})j", "CommunityUrl"},
        {R"({"SupportEmail": "support"})", "SupportEmail"},
        {R"({"SupportEmail": "@garden.example"})", "SupportEmail"},
        {R"({"SupportEmail": "a@b@garden.example"})", "SupportEmail"},
        {R"({"SupportEmail": "a@localhost"})", "SupportEmail"},
        {R"({"SupportEmail": "a@garden."})", "SupportEmail"},
        {R"({"SupportEmail": "a b@garden.example"})", "SupportEmail"},
        {R"({"SupportEmail": "mailto:a@garden.example"})", "SupportEmail"},
        {R"({"SupportEmail": "a@garden.example?subject=x"})", "SupportEmail"},
    };
    for (const auto& [json, field] : cases) {
        try {
            Load(json);
            // Reached only if the load accepted the value; the JSON is printed to show which case
            // it was.
            ADD_FAILURE() << json;
        } catch (const Engine::ConfigAssetError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("GardenLinks: "), std::string::npos) << message;
            EXPECT_NE(message.find(field), std::string::npos) << message;
        }
    }
}

} // namespace
