/*
 * Checks how a curve is evaluated between, outside and without keys, and how it is read from JSON.
 * Expected values are worked out by hand from the cubic Hermite form, and malformed JSON has to
 * raise an error naming the asset and field.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/ConfigAssetError.h"

namespace {

using Engine::AnimationCurve;

TEST(AnimationCurveTest, HermiteSegmentsWithFlatEnds) {
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    // The slope is 2, so time 0.25 gives 0.5. Times outside the keys take the nearest end value
    // instead of extrapolating.
    EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 2.0f);

    // Flat tangents give the smooth step between two keys.
    const AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5);
    // The smooth step is 3t² - 2t³; at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5);

    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.3f).Evaluate(0.7f), 0.3f);
    // Keys are given in reverse, so reading 1 at time 0 shows that the curve puts them in time
    // order.
    const AnimationCurve unsorted({{1, 5, 0, 0}, {0, 1, 0, 0}});
    EXPECT_FLOAT_EQ(unsorted.Evaluate(0), 1.0f);
}

TEST(AnimationCurveTest, JsonFormsAndTheirFaults) {
    Engine::AssetLoadContext context("Corpses/Zombie", [](const std::string&) { return nullptr; });
    // The list mixes the three accepted key forms: a time and value pair, an object, and four
    // numbers ending in the two tangents.
    const auto curve = AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 0], {"time": 0.5, "value": 0.2, "inTangent": 0, "outTangent": 0}, [1, 0, -1, -1]])"),
                                                "groundOffset", context);
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.2f);
    EXPECT_FLOAT_EQ(curve.Keys()[2].InTangent, -1.0f);
    // In turn: an object instead of a list, a key without a value, a time that is text, an object
    // without a time, and a bare number as a key.
    for (const char* bad : {R"({"time": 0})", R"([[0]])", R"([["a", 1]])", R"([{"value": 1}])", R"([3])"}) {
        try {
            AnimationCurve::FromJson(nlohmann::json::parse(bad), "groundOffset", context);
            FAIL() << bad;
        } catch (const Engine::ConfigAssetError& e) {
            EXPECT_NE(std::string(e.what()).find("Zombie: groundOffset"), std::string::npos) << e.what();
        }
    }
}

} // namespace
