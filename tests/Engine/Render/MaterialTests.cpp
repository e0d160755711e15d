/*
 * Checks which property names each material shader declares, how a material stores and copies its
 * values, and how a property block holds overrides. The declared names are tested from a table:
 * each row builds a material and compares HasProperty with the row's flag, while ShaderName
 * supplies readable text for failures and test names. The remaining tests build their own
 * materials or blocks and read back what they set, so no state passes from one test to the next.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialPropertyBlock.h"

using Engine::Material;
using Engine::MaterialShader;

namespace {

// One row of the table: a shader, a property name, and whether a material with that shader should
// report the name as declared. Rows with false matter as much as the others, since they catch a
// shader that declares too much.
struct DeclaredCase {
    MaterialShader Shader;
    const char* Property;
    bool Declared;
};

// The switch has no default label, so a compiler that checks enum switches can point out an
// enumerator without a case. The last return serves values outside the listed ones.
const char* ShaderName(MaterialShader shader) {
    switch (shader) {
    case MaterialShader::Lit: return "Lit";
    case MaterialShader::Unlit: return "Unlit";
    case MaterialShader::Particle: return "Particle";
    case MaterialShader::Sky: return "Sky";
    }
    return "Unknown";
}

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// DeclaredCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DeclaredCase& c, std::ostream* os) { *os << ShaderName(c.Shader) << " " << c.Property; }

class DeclaredProperties : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredProperties, FollowTheShader) {
    const Material material("M", GetParam().Shader);
    EXPECT_EQ(material.HasProperty(GetParam().Property), GetParam().Declared) << GetParam().Property;
}

INSTANTIATE_TEST_SUITE_P(Material, DeclaredProperties,
                         ::testing::Values(DeclaredCase{MaterialShader::Lit, "_BaseColor", true},
                                           DeclaredCase{MaterialShader::Lit, "_EmissionColor", true},
                                           DeclaredCase{MaterialShader::Lit, "_Color", false},
                                           DeclaredCase{MaterialShader::Unlit, "_Color", true},
                                           DeclaredCase{MaterialShader::Unlit, "_BaseColor", false},
                                           DeclaredCase{MaterialShader::Sky, "_Exposure", true},
                                           DeclaredCase{MaterialShader::Sky, "_TintColor", true},
                                           DeclaredCase{MaterialShader::Sky, "_Blend", true},
                                           DeclaredCase{MaterialShader::Sky, "_BaseColor", false}),
                         [](const auto& test) {
                             // GoogleTest needs a unique suffix of letters, digits and underscores
                             // for each row. Lit with "_BaseColor" becomes "Lit_BaseColor", so a
                             // repeated shader and property pair would clash.
                             return std::string(ShaderName(test.param.Shader)) + test.param.Property;
                         });

TEST(Material, SettingAnUndeclaredNameStoresItWithoutDeclaringIt) {
    Material material("M", MaterialShader::Lit);
    // Lit does not declare "_Color", yet the value must be readable afterwards while HasProperty
    // stays false. A name that was not set at all reads as zero instead of failing.
    material.SetColor("_Color", {1, 0, 0, 1});
    EXPECT_FALSE(material.HasProperty("_Color"));
    EXPECT_EQ(material.GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(material.GetColor("_Missing"), glm::vec4(0.0f));
    EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
}

TEST(Material, MainColorPrefersBaseColourThenColour) {
    Material lit("Lit", MaterialShader::Lit);
    lit.SetColor("_BaseColor", {0.2f, 0.3f, 0.4f, 1});
    EXPECT_EQ(lit.MainColor(), glm::vec4(0.2f, 0.3f, 0.4f, 1));
    // Unlit does not declare "_BaseColor", so here the main colour has to come from "_Color".
    Material unlit("Unlit", MaterialShader::Unlit);
    unlit.SetColor("_Color", {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(unlit.MainColor(), glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(Material, CopyIsNamedAndIndependent) {
    const auto sky = Material::Create("Garden Sky", MaterialShader::Sky);
    sky->SetFloat("_Exposure", 0.7f);
    const auto copy = sky->Copy("Garden Sky (Time Of Day Runtime)");
    // Changing the copy after it was made shows that the two do not share storage: the source must
    // still read 0.7.
    copy->SetFloat("_Exposure", 0.2f);
    EXPECT_EQ(copy->Name(), "Garden Sky (Time Of Day Runtime)");
    EXPECT_EQ(copy->Shader(), MaterialShader::Sky);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 0.7f);
    EXPECT_FLOAT_EQ(copy->GetFloat("_Exposure"), 0.2f);
}

TEST(MaterialPropertyBlock, SetsRemovesAndClears) {
    Engine::MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_EmissionColor", {2, 1.3f, 0.5f, 1});
    block.SetFloat("_Glow", 0.5f);
    EXPECT_TRUE(block.HasColor("_EmissionColor"));
    EXPECT_EQ(block.GetColor("_EmissionColor"), glm::vec4(2, 1.3f, 0.5f, 1));
    block.Remove("_EmissionColor");
    EXPECT_FALSE(block.HasColor("_EmissionColor"));
    // Removing the colour must leave the float in place, which also gives Clear something left to
    // remove.
    EXPECT_TRUE(block.HasFloat("_Glow"));
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
}

TEST(MaterialPropertyBlock, BlocksWithTheSamePropertiesAreEqualWhateverTheOrderTheyWereSet) {
    Engine::MaterialPropertyBlock a, b;
    a.SetColor("_BaseColor", {1, 0, 0, 1});
    a.SetColor("_EmissionColor", {0, 1, 0, 1});
    a.SetColor("_Color", {0, 0, 1, 1});
    b.SetColor("_EmissionColor", {0, 1, 0, 1});
    b.SetColor("_Color", {0, 0, 1, 1});
    b.SetColor("_BaseColor", {1, 0, 0, 1});
    EXPECT_EQ(a, b);
    // The value changes but the number of colours must stay at three, so setting a name again
    // overwrites its entry and does not append a second one.
    b.SetColor("_Color", {0, 0, 0.5f, 1});
    EXPECT_NE(a, b) << "a value set again replaces the old one";
    EXPECT_EQ(b.Colors().size(), 3u);
    EXPECT_EQ(b.GetColor("_Color"), glm::vec4(0, 0, 0.5f, 1));
    EXPECT_EQ(b.GetColor("_Missing"), glm::vec4(0.0f));
    // A copy over an emptied block brings every property back.
    b.Clear();
    b = a;
    EXPECT_EQ(b, a);
}

} // namespace
