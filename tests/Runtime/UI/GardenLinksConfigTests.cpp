#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Runtime/UI/Windows/GardenLinksConfig.h"

namespace {

using Runtime::UI::Windows::GardenLinksConfig;

GardenLinksConfig Load(const char* json) {
    GardenLinksConfig config;
    Engine::AssetLoadContext context("UI/GardenLinks", [](const std::string&) { return nullptr; });
    config.Load(nlohmann::json::parse(json), context);
    return config;
}

TEST(GardenLinksConfig, TakesHttpsAddressesOnly) {
    const auto links = Load(R"({"CommunityUrl": "https://community.example/garden", "SupportEmail": "a@b.example"})");
    EXPECT_EQ(links.CommunityUrl, "https://community.example/garden");
    EXPECT_EQ(links.SupportEmail, "a@b.example");
    for (const char* bad : {R"({"CommunityUrl": "http://community.example"})", R"({"StoreUrl": "file:///etc/passwd"})",
                            R"({"CommunityUrl": "https://a b"})", R"j({"CommunityUrl": "javascript:alert(1)"})j"}) {
        try {
            Load(bad);
            ADD_FAILURE() << bad;
        } catch (const Engine::ConfigAssetError& error) {
            EXPECT_NE(std::string(error.what()).find("GardenLinks: "), std::string::npos) << error.what();
        }
    }
}

} // namespace
