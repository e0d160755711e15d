/*
 * Checks the local analytics SDK from two sides: the events it writes to a file, and the
 * dependency check and forced failures that callers have to cope with. The first test obtains the
 * SDK through its host and reads the file back as JSON. The others build one directly, and host
 * steps supply the time a pending check waits for.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Analytics/AnalyticsSdk.h"
#include "Engine/Analytics/LocalAnalyticsSdk.h"
#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Platform/TempFolder.h"

namespace {

using namespace Engine::Analytics;

std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    // A line that is not valid JSON makes parse throw, which fails the calling test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(LocalAnalyticsSdk, RecordsEachLoggedEventAsAJsonLineInTheDataFolder) {
    // Declared before the host, so the folder is removed only after the host has been destroyed.
    TempFolder data;
    Engine::HostOptions options;
    options.DataDirectory = data.Path();
    Engine::Host host(options);
    IAnalyticsSdk& sdk = AnalyticsSdk::Of(host);
    EXPECT_EQ(&sdk, &AnalyticsSdk::Of(host)) << "one SDK per host";

    sdk.LogEvent("shop_buy", {{"item_id", std::string("pea_shooter")}, {"coins", std::int64_t{40}}, {"rate", 0.5}});
    sdk.SetAnalyticsCollectionEnabled(false);
    // Logged while collection is off, this event is lost for good: turning collection on again
    // does not replay it, hence two lines below.
    sdk.LogEvent("dropped", {});
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.LogEvent("gameplay_enter", {});

    // Read while the host is still alive, so events have to reach the file without waiting for
    // shutdown.
    const auto lines = Lines(data.Read(LocalAnalyticsSdk::DefaultEventsFileName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "shop_buy");
    EXPECT_EQ(lines[0]["parameters"]["item_id"], "pea_shooter");
    // The number kinds stay apart in the file: 40 is read back as an integer and 0.5 as a float.
    EXPECT_TRUE(lines[0]["parameters"]["coins"].is_number_integer());
    EXPECT_EQ(lines[0]["parameters"]["coins"], 40);
    EXPECT_TRUE(lines[0]["parameters"]["rate"].is_number_float());
    EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(lines[1]["event"], "gameplay_enter");
    EXPECT_TRUE(lines[1]["parameters"].is_object());
}

TEST(LocalAnalyticsSdk, TheDependencyCheckEndsAfterItsRealTimeOrWhenCompleted) {
    Engine::Host host;
    LocalAnalyticsSdk sdk({{}, 0.5, DependencyStatus::UnavailableUpdating});
    const auto check = sdk.CheckAndFixDependenciesAsync();
    EXPECT_FALSE(check->IsDone());
    EXPECT_THROW(check->Result(), Engine::InvalidOperationError);
    // 31 steps of 1/60 s make about 0.517 s, just over the configured 0.5 s.
    for (int i = 0; i < 31; ++i) host.Step(1.0f / 60.0f);
    ASSERT_TRUE(check->IsDone());
    EXPECT_EQ(check->Result(), DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(ToString(check->Result()), "UnavailableUpdating");

    // Without a duration the check never ends by itself: 600 steps, or ten seconds, leave it
    // pending until Complete is called.
    sdk.SetDependencyCheckSeconds(std::nullopt);
    const auto waiting = sdk.CheckAndFixDependenciesAsync();
    for (int i = 0; i < 600; ++i) host.Step(1.0f / 60.0f);
    EXPECT_FALSE(waiting->IsDone());
    waiting->Complete(DependencyStatus::Available);
    EXPECT_EQ(waiting->Result(), DependencyStatus::Available);
    EXPECT_EQ(sdk.DependencyCheckCount(), 2);
}

TEST(LocalAnalyticsSdk, ACallMadeToFailThrowsUntilItIsLetGo) {
    Engine::Host host;
    LocalAnalyticsSdk sdk;
    sdk.FailOn(AnalyticsCall::SetCustomKey, "crash reporter offline");
    try {
        sdk.SetCustomKey("scene", "Gameplay");
        // Reached only if the call did not throw. FAIL returns rather than throws, so the catch
        // below cannot hide it.
        FAIL();
    } catch (const Engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "crash reporter offline");
    }
    sdk.FailOn(AnalyticsCall::DependencyResult);
    const auto check = sdk.CheckAndFixDependenciesAsync();
    // The failure is stored in the check, which is done without a host step and throws when its
    // result is read.
    EXPECT_TRUE(check->IsDone());
    EXPECT_THROW(check->Result(), Engine::InvalidOperationError) << "the check itself faults";
    sdk.StopFailing(AnalyticsCall::SetCustomKey);
    sdk.SetCustomKey("scene", "Gameplay");
    EXPECT_EQ(sdk.CustomKeys().at("scene"), "Gameplay");
}

} // namespace
