/*
 * Pins down the helpers that read single fields from a JSON object for config assets. A missing
 * field gives the caller's fallback or an empty result, while a field that is present with the
 * wrong type or range throws a ConfigAssetError naming the asset and the field. The tests call the
 * helpers directly with a bare context, so no files or registry take part. That context carries
 * the asset name for messages and has no loader behind it.
 */
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace {

using Engine::AssetLoadContext;
using Engine::ConfigAssetError;
using nlohmann::json;

class JsonFieldsTest : public testing::Test {
protected:
    // The null argument leaves the context without a loader, which is enough for plain fields.
    // Error messages use the short name, PeaShooter.
    AssetLoadContext context{"Items/PeaShooter", nullptr};
};

TEST_F(JsonFieldsTest, ReadsValuesAndKeepsFallbacksForMissingFields) {
    const json data = json::parse(R"({
        "Speed": 2, "Range": 1.5, "Count": -3, "Enabled": false, "Title": "Горох",
        "Tags": ["a", "b"], "Hex": "#FF8000", "HexAlpha": "#00ff0080", "Rgb": [0.1, 0.2, 0.3],
        "Rgba": [1, 0, 0, 0.5], "Offset": [1, 2, 3], "Point": {"x": 4, "y": 5, "z": 6}, "Size": [7, 8]})");

    // JSON writes 2 as an integer, and ReadFloat must accept it as well as 1.5.
    EXPECT_EQ(Engine::ReadFloat(data, "Speed", 0, context), 2.0f);
    EXPECT_EQ(Engine::ReadFloat(data, "Range", 0, context), 1.5f);
    EXPECT_EQ(Engine::ReadInt(data, "Count", 0, context), -3);
    EXPECT_FALSE(Engine::ReadBool(data, "Enabled", true, context));
    EXPECT_EQ(Engine::ReadString(data, "Title", "", context), "Горох");
    EXPECT_EQ(Engine::ReadStringList(data, "Tags", {}, context), (std::vector<std::string>{"a", "b"}));
    // Hex pairs are divided by 255: FF gives 1, 80 is 128 and gives 128/255, and 00 gives 0.
    // Without a fourth pair alpha is 1.
    EXPECT_EQ(Engine::ReadColor(data, "Hex", {}, context), glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(Engine::ReadColor(data, "HexAlpha", {}, context), glm::vec4(0.0f, 1.0f, 0.0f, 128 / 255.0f));
    // Array components are used as they stand, without dividing by 255, and a missing fourth one
    // again means opaque.
    EXPECT_EQ(Engine::ReadColor(data, "Rgb", {}, context), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(Engine::ReadColor(data, "Rgba", {}, context), glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(Engine::ReadVec3(data, "Offset", {}, context), glm::vec3(1, 2, 3));
    // A vector may be an array or an object with named components; both forms give a glm::vec3.
    EXPECT_EQ(Engine::ReadVec3(data, "Point", {}, context), glm::vec3(4, 5, 6));
    EXPECT_EQ(Engine::ReadVec2(data, "Size", {}, context), glm::vec2(7, 8));

    // The fallbacks differ from zero, false and empty, so a helper that returned a default-made
    // value would be noticed.
    EXPECT_EQ(Engine::ReadFloat(data, "Missing", 0.25f, context), 0.25f);
    EXPECT_EQ(Engine::ReadInt(data, "Missing", 9, context), 9);
    EXPECT_TRUE(Engine::ReadBool(data, "Missing", true, context));
    EXPECT_EQ(Engine::ReadString(data, "Missing", "keep", context), "keep");
    EXPECT_EQ(Engine::ReadColor(data, "Missing", glm::vec4(0.5f), context), glm::vec4(0.5f));
    EXPECT_EQ(Engine::ReadVec3(data, "Missing", glm::vec3(1), context), glm::vec3(1));
    // ReadArray has no fallback parameter and reports a missing field as a null pointer, so
    // callers must check before iterating. ReadReferenceName uses the empty string for "no
    // reference".
    EXPECT_EQ(Engine::ReadArray(data, "Missing", context), nullptr);
    EXPECT_EQ(Engine::ReadReferenceName(data, "Missing", context), "");
}

TEST_F(JsonFieldsTest, AWrongTypeFailsTheAssetNamingTheField) {
    using Read = std::function<void(const json&)>;
    // Pairs a JSON text with the helper that has to reject it. The lambdas capture the fixture's
    // context, so they are valid within this test.
    struct Case {
        const char* Json;
        Read Call;
    };
    // A null field counts as present and wrong, not as missing. The numeric cases are about range:
    // 1e300 is beyond float's maximum of about 3.4e38, and 3000000000 is beyond a 32-bit int's
    // 2147483647. Colours need six or eight hex digits, so "#FFF" fails, and two numbers are too
    // few for a colour or a 3D vector. An empty object is no array, nor an empty array an object.
    const Case cases[] = {
        {R"({"Field": "1"})", [&](const json& d) { Engine::ReadFloat(d, "Field", 0, context); }},
        {R"({"Field": null})", [&](const json& d) { Engine::ReadFloat(d, "Field", 0, context); }},
        {R"({"Field": 1e300})", [&](const json& d) { Engine::ReadFloat(d, "Field", 0, context); }},
        {R"({"Field": 1.5})", [&](const json& d) { Engine::ReadInt(d, "Field", 0, context); }},
        {R"({"Field": 3000000000})", [&](const json& d) { Engine::ReadInt(d, "Field", 0, context); }},
        {R"({"Field": -3000000000})", [&](const json& d) { Engine::ReadInt(d, "Field", 0, context); }},
        {R"({"Field": 1})", [&](const json& d) { Engine::ReadBool(d, "Field", false, context); }},
        {R"({"Field": ["x"]})", [&](const json& d) { Engine::ReadString(d, "Field", "", context); }},
        {R"({"Field": ["x", 1]})", [&](const json& d) { Engine::ReadStringList(d, "Field", {}, context); }},
        {R"({"Field": "#GG0000"})", [&](const json& d) { Engine::ReadColor(d, "Field", {}, context); }},
        {R"({"Field": "#FFF"})", [&](const json& d) { Engine::ReadColor(d, "Field", {}, context); }},
        {R"({"Field": "red"})", [&](const json& d) { Engine::ReadColor(d, "Field", {}, context); }},
        {R"({"Field": [1, 2]})", [&](const json& d) { Engine::ReadColor(d, "Field", {}, context); }},
        {R"({"Field": [1, "2", 3]})", [&](const json& d) { Engine::ReadColor(d, "Field", {}, context); }},
        {R"({"Field": [1, 2]})", [&](const json& d) { Engine::ReadVec3(d, "Field", {}, context); }},
        {R"({"Field": {"x": 1, "y": 2}})", [&](const json& d) { Engine::ReadVec3(d, "Field", {}, context); }},
        {R"({"Field": 5})", [&](const json& d) { Engine::ReadVec2(d, "Field", {}, context); }},
        {R"({"Field": {}})", [&](const json& d) { Engine::ReadArray(d, "Field", context); }},
        {R"({"Field": []})", [&](const json& d) { Engine::ReadObject(d, "Field", context); }},
        {R"({"Field": 7})", [&](const json& d) { Engine::ReadReferenceName(d, "Field", context); }},
    };
    for (const auto& c : cases) {
        // Adds the JSON text to a failure, since every case asserts on the same lines.
        SCOPED_TRACE(c.Json);
        try {
            // The texts must be well formed: a parse error is not a ConfigAssetError and would
            // escape the catch below.
            c.Call(json::parse(c.Json));
            ADD_FAILURE() << "no error";
        } catch (const ConfigAssetError& error) {
            const std::string message = error.what();
            // Starting at position 0 makes rfind test the beginning of the message.
            EXPECT_EQ(message.rfind("PeaShooter: ", 0), 0u) << message;
            EXPECT_NE(message.find("'Field'"), std::string::npos) << message;
        }
    }
}

TEST_F(JsonFieldsTest, ReferencesWithoutALoaderFailClearly) {
    // The reference is a proper non-empty string, so reading the field succeeds and the failure
    // comes from having nothing to resolve it with. That must be an error and not a null result,
    // which would look like "no reference".
    const json data = json::parse(R"({"Icon": "Icons/Pea"})");
    EXPECT_THROW(Engine::ReadAsset<Engine::ConfigAsset>(data, "Icon", context), ConfigAssetError);
    EXPECT_THROW(Engine::ReadTemplate(data, "Icon", context), ConfigAssetError);
}

} // namespace
