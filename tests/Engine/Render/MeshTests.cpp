/*
 * Checks the built-in primitive shapes, their simpler forms, and the rules a mesh keeps while its
 * vertices, triangles and attributes are changed. The parameterised test measures each shape's
 * bounds and walks its triangles to prove that they face outwards, then does the same for any
 * simpler forms. The other tests build tiny meshes by hand, small enough for the expected normals
 * and indices to be worked out on paper. Vertices are set first in them, because triangles and
 * attributes are checked against the vertex count.
 */
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Render/Mesh.h"

using Engine::Mesh;
using Engine::PrimitiveType;

namespace {

// Size is the full extent of the local bounds along x, y and z, not a half extent. A flat shape
// has 0 on the axis it does not fill.
struct PrimitiveCase {
    PrimitiveType Type;
    glm::vec3 Size;
};

// Used both for failure messages and as the test name suffix, so each type in the table needs its
// own text made of letters or digits.
const char* Name(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    }
    return "Unknown";
}

void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << Name(c.Type); }

class PrimitiveShapes : public ::testing::TestWithParam<PrimitiveCase> {};

// Round shapes come with simpler forms, which must keep the size and facing of the full one.
TEST_P(PrimitiveShapes, HaveTheUsualSizeAndFaceOutwards) {
    const auto full = Mesh::Primitive(GetParam().Type);
    // Points to the first of SimplerFormCount meshes, or is null when the shape has no simpler
    // forms.
    const std::shared_ptr<const Mesh>* simpler = Mesh::SimplerForms(*full);
    const bool round = GetParam().Type == PrimitiveType::Sphere || GetParam().Type == PrimitiveType::Capsule ||
                       GetParam().Type == PrimitiveType::Cylinder;
    EXPECT_EQ(simpler != nullptr, round);
    EXPECT_EQ(Mesh::SimplerForms(*Mesh::CreatePrimitive(GetParam().Type)), nullptr) << "only the shared shapes have forms";
    std::vector<std::shared_ptr<const Mesh>> forms{full};
    // The full shape sits at index 0 and the simpler ones follow. With a null pointer the loop
    // does not run, and only the full shape is measured.
    for (int f = 0; simpler && f < Mesh::SimplerFormCount; ++f) forms.push_back(simpler[f]);
    for (std::size_t f = 0; f < forms.size(); ++f) {
        SCOPED_TRACE("form " + std::to_string(f));
        const auto& mesh = forms[f];
        ASSERT_GT(mesh->TriangleCount(), 0);
        if (f > 0) {
            // Each form must have fewer triangles than the one before it, so the order of the list
            // matters and not just its contents.
            EXPECT_LT(mesh->TriangleCount(), forms[f - 1]->TriangleCount());
        }
        // A form with few sides may fall short of the round outline between its corners.
        const glm::vec3 size = mesh->LocalBounds().Size();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(size[axis], GetParam().Size[axis] + 1e-4f) << "axis " << axis;
            // The full shape must match its size within 0.0001, while a simpler one may shrink to
            // 86 percent. For a width of 1 that allows 0.8599 up to 1.0001; a six-sided outline
            // measured across its flats, about 0.866, still passes.
            EXPECT_GE(size[axis], GetParam().Size[axis] * (f == 0 ? 1.0f : 0.86f) - 1e-4f) << "axis " << axis;
        }

        // Clockwise seen from outside: the winding normal points away from the centre and
        // agrees with the stored normal.
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        const auto& t = mesh->Triangles();
        ASSERT_EQ(n.size(), v.size());
        const bool flat = GetParam().Type == PrimitiveType::Plane || GetParam().Type == PrimitiveType::Quad;
        const glm::vec3 facing = GetParam().Type == PrimitiveType::Plane ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            // A triangle without area would normalise to NaN and fail the first comparison below,
            // so degenerate triangles are caught as well.
            const glm::vec3 winding = glm::normalize(glm::cross(b - a, c - a));
            const glm::vec3 centroid = (a + b + c) / 3.0f;
            // On a closed shape around the origin the centroid itself points outwards. On a flat
            // one it lies within the surface and says nothing about the front, so a fixed
            // direction is used: up for the plane, negative z for the quad.
            const glm::vec3 outward = flat ? facing : centroid;
            ASSERT_GT(glm::dot(winding, outward), 0.0f) << "triangle " << i / 3;
            // A dot product above 0.99 keeps the stored normal within about 8 degrees of the
            // winding normal. Only the first corner of each triangle is compared.
            ASSERT_GT(glm::dot(winding, n[t[i]]), 0.99f) << "triangle " << i / 3;
        }
    }
}

// The simpler the form, the smaller the shape must show; anything unmeasurable keeps the full one.
TEST(Mesh, FormsFollowTheShownRadius) {
    // The pairs straddle each switch: 40 pixels still gets the full shape and 39 the first simpler
    // form, then 16 against 15 and 6 against 5. NaN must give form 0, although 0 pixels gives the
    // coarsest form.
    const std::pair<float, int> cases[] = {{500.0f, 0}, {40.0f, 0}, {39.0f, 1}, {16.0f, 1}, {15.0f, 2},
                                           {6.0f, 2},   {5.0f, 3},  {0.0f, 3},  {std::nanf(""), 0}};
    for (const auto& [pixels, form] : cases) EXPECT_EQ(Mesh::FormForRadius(pixels), form) << pixels << " px";
}

INSTANTIATE_TEST_SUITE_P(Mesh, PrimitiveShapes,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}}),
                         [](const auto& test) { return std::string(Name(test.param.Type)); });

TEST(Mesh, SharedPrimitivesAreOneInstanceAndNewOnesAreSeparate) {
    // This compares the pointers, not the contents: asking twice for a shared primitive must
    // return the same object.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
    const auto a = Mesh::CreatePrimitive(PrimitiveType::Cube);
    const auto b = Mesh::CreatePrimitive(PrimitiveType::Cube);
    EXPECT_NE(a->Id(), b->Id());
}

TEST(Mesh, FromTrianglesKeepsColoursAndMakesFlatNormals) {
    // Corners are not shared in the result, so six indices give six vertices. Output vertex 3
    // comes from the fourth index, which is 0, and so takes the red of source vertex 0.
    const auto mesh = Mesh::FromTriangles("Roof", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1},
                                          {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}});
    ASSERT_EQ(mesh->VertexCount(), 6);
    EXPECT_EQ(mesh->Colors()[3], glm::vec4(1, 0, 0, 1));
    // The first triangle has edges (0,1,0) and (1,0,0), whose cross product is (0,0,-1). Flat
    // shading gives one such normal to the three corners of a triangle, hence the equality of 3
    // and 5 below.
    EXPECT_EQ(mesh->Normals()[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(mesh->Normals()[3], mesh->Normals()[5]);
    EXPECT_EQ(mesh->LocalBounds().Max(), glm::vec3(1, 1, 1));
}

TEST(Mesh, RejectsBadTrianglesAndAttributeSizes) {
    Mesh mesh("Bad");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The first list is not a multiple of three, and the second names vertex 3 when only 0 to 2
    // exist. The third is a valid list aimed at submesh 1 of a mesh that has just one, which
    // raises a different error type.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), Engine::ArgumentError);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), Engine::ArgumentError);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 1), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(mesh.SetNormals({{0, 1, 0}}), Engine::ArgumentError);
    EXPECT_THROW(mesh.SetColors({{1, 1, 1, 1}, {1, 1, 1, 1}}), Engine::ArgumentError);
    // A rejected call must leave the mesh as it was, so no part of the bad lists may have been
    // stored.
    EXPECT_EQ(mesh.TriangleCount(), 0);
}

TEST(Mesh, NewVertexCountDropsWhatNoLongerFits) {
    Mesh mesh("Grow");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetColors(std::vector<glm::vec4>(4, glm::vec4(1.0f)));
    mesh.SetTriangles({0, 2, 3});
    const auto version = mesh.Version();
    // Going from four vertices to three leaves four colours without a match and makes index 3
    // invalid. Both lists are emptied as a whole, not trimmed, and the version rises so that users
    // of the mesh can notice.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh.Colors().empty());
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_GT(mesh.Version(), version);
}

TEST(Mesh, SubMeshesKeepTheirOwnTriangles) {
    Mesh mesh("Two");
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.SetTriangles({2, 1, 3}, 1);
    EXPECT_EQ(mesh.TriangleCount(), 2);
    mesh.RecalculateNormals();
    // Vertex 1 belongs to both submeshes, and both triangles face negative z, so the combined
    // normal must point there too.
    EXPECT_NEAR(mesh.Normals()[1].z, -1.0f, 1e-5f);
    mesh.MakeFlatShaded();
    // Flat shading gives each corner its own vertex. The first submesh takes 0 to 2, so the second
    // continues at 3: indices run on through the shared vertex list and do not restart per
    // submesh.
    EXPECT_EQ(mesh.Triangles(1), (std::vector<std::uint32_t>{3, 4, 5}));
}

} // namespace
