/*
 * Checks the vertex layout built from a mesh: GlMeshLayout::Of must draw the same triangles while
 * sharing corners where it can, and IsClosed must tell solids from open surfaces.
 * ExpectSameTriangles compares mesh and layout by position, not by index, since the layout may
 * renumber vertices and rotate a triangle's corners; the flat-shape and colour tests both rely on
 * it. The smooth test covers meshes that must pass through unchanged. The closed test starts from
 * sound solids, then damages a tetrahedron's index list in one way at a time.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/exponential.hpp>
#include <glm/geometric.hpp>

#include "Engine/Backends/GL/GlMeshLayout.h"
#include "Engine/Render/Mesh.h"

namespace {

using Engine::GlMeshLayout;
using Engine::Mesh;
using Engine::PrimitiveType;

// The layout draws the mesh's triangles: same corners in the same turn, and the face
// normal on the first vertex.
void ExpectSameTriangles(const Mesh& mesh, const GlMeshLayout& layout) {
    // A failed ASSERT leaves only this helper, so the calling test still runs its own checks
    // afterwards.
    ASSERT_EQ(layout.SubMeshes.size(), static_cast<std::size_t>(mesh.SubMeshCount()));
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& original = mesh.Triangles(s);
        const auto& drawn = layout.SubMeshes[static_cast<std::size_t>(s)];
        ASSERT_EQ(drawn.size(), original.size());
        for (std::size_t t = 0; t < original.size(); t += 3) {
            const glm::vec3 corners[3] = {mesh.Vertices()[original[t]], mesh.Vertices()[original[t + 1]],
                                          mesh.Vertices()[original[t + 2]]};
            // The corner at which the drawn triangle starts. Drawn as B, C, A, the triangle A, B,
            // C gives turn 1, and the loop below then expects corners 1, 2, 0. A flipped B, A, C
            // also gives turn 1 but fails at its second corner. The last match wins, so the three
            // corners must lie at different positions.
            int turn = -1;
            for (int k = 0; k < 3; ++k) {
                if (layout.Positions[drawn[t]] == corners[k]) turn = k;
            }
            ASSERT_GE(turn, 0) << "triangle " << t / 3 << " lost its corners";
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(layout.Positions[drawn[t + static_cast<std::size_t>(k)]], corners[(turn + k) % 3])
                    << "triangle " << t / 3 << " corner " << k;
            }
            // Read from the mesh's first corner, which stands for the whole face only when the
            // mesh is flat shaded. For unit normals, 0.9999 allows about 0.8 degrees of drift.
            const glm::vec3 face = mesh.Normals()[original[t]];
            ASSERT_GT(glm::dot(layout.Normals[drawn[t]], face), 0.9999f) << "triangle " << t / 3;
        }
    }
}

TEST(GlMeshLayout, FlatShapesShareCornersAndKeepEachFaceNormalOnItsFirstVertex) {
    std::vector<std::shared_ptr<const Mesh>> meshes;
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                               PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad}) {
        meshes.push_back(Mesh::Primitive(type));
        // Null means the shape has no simpler forms; otherwise the array holds SimplerFormCount of
        // them.
        if (const auto* forms = Mesh::SimplerForms(*meshes.back())) {
            for (int f = 0; f < Mesh::SimplerFormCount; ++f) meshes.push_back(forms[f]);
        }
    }
    for (const auto& mesh : meshes) {
        SCOPED_TRACE(mesh->Name() + " of " + std::to_string(mesh->TriangleCount()) + " triangles");
        const GlMeshLayout layout = GlMeshLayout::Of(*mesh);
        EXPECT_TRUE(layout.Flat);
        ExpectSameTriangles(*mesh, layout);
        // A closed round shape shares each corner among about six triangles.
        if (mesh->TriangleCount() > 24) {
            // A vertex can be the first vertex for one face normal only, so T faces with different
            // normals need at least T vertices, against 3T when nothing is shared. With 80
            // unshared triangles, 240 vertices must shrink below 120.
            EXPECT_LT(layout.Positions.size() * 2, static_cast<std::size_t>(mesh->VertexCount()));
        }
    }
}

TEST(GlMeshLayout, VertexColoursStayWithTheirCornersInLinearSpace) {
    const glm::vec4 red{0.8f, 0.1f, 0.1f, 1.0f};
    const glm::vec4 blue{0.1f, 0.2f, 0.9f, 0.5f};
    // Two faces at right angles share the edge from vertex 0 to 1, which is red at both ends; the
    // far corners are blue.
    const auto roof = Mesh::FromTriangles("Roof", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 3, 1},
                                          {red, red, blue, blue});
    const GlMeshLayout layout = GlMeshLayout::Of(*roof);
    ExpectSameTriangles(*roof, layout);
    for (std::size_t i = 0; i < layout.Positions.size(); ++i) {
        // The layout may reorder vertices, so the authored colour is found again from the
        // position.
        const glm::vec4 authored = layout.Positions[i] == glm::vec3(0, 0, 0) || layout.Positions[i] == glm::vec3(0, 1, 0) ? red : blue;
        // Red 0.8 becomes about 0.612. Alpha is coverage, not light, so blue's 0.5 must come
        // through unchanged.
        const glm::vec3 linear = glm::pow(glm::vec3(authored), glm::vec3(2.2f));
        EXPECT_NEAR(layout.Colors[i].r, linear.r, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(layout.Colors[i].b, linear.b, 1e-5f) << "vertex " << i;
        EXPECT_FLOAT_EQ(layout.Colors[i].a, authored.a) << "vertex " << i;
    }
}

TEST(GlMeshLayout, SmoothNormalsAndUnsharedRequestsKeepEveryVertex) {
    // A tetrahedron whose shared corners point away from its centre: normals vary across each face.
    auto smooth = std::make_shared<Mesh>("Smooth");
    const std::vector<glm::vec3> corners{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    smooth->SetVertices(corners);
    std::vector<glm::vec3> normals;
    for (const auto& c : corners) normals.push_back(glm::normalize(c));
    smooth->SetNormals(normals);
    smooth->SetTriangles({0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2});
    GlMeshLayout layout = GlMeshLayout::Of(*smooth);
    EXPECT_FALSE(layout.Flat);
    // Exact equality, order included: moving a normal to another corner would change the shading
    // across the face.
    EXPECT_EQ(layout.Positions, corners);
    EXPECT_EQ(layout.Normals, normals);
    EXPECT_EQ(layout.SubMeshes[0], smooth->Triangles());

    const auto sphere = Mesh::Primitive(PrimitiveType::Sphere);
    // The same sphere is Flat under the default argument, so Flat tells which layout was built,
    // not just what the mesh looks like.
    layout = GlMeshLayout::Of(*sphere, false);
    EXPECT_FALSE(layout.Flat);
    EXPECT_EQ(layout.Positions.size(), static_cast<std::size_t>(sphere->VertexCount()));
}

// Closed decides whether a shadow caster's back faces may be culled: a false "closed" would
// lose shadows, so anything open, torn or turned inconsistently must say no.
TEST(GlMeshLayout, OnlyMeshesClosingAroundASolidAreClosed) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Cube}) {
        const auto mesh = Mesh::Primitive(type);
        SCOPED_TRACE(mesh->Name());
        EXPECT_TRUE(GlMeshLayout::Of(*mesh).Closed);
        // The answer must not depend on whether corners were shared.
        EXPECT_TRUE(GlMeshLayout::Of(*mesh, false).Closed);
        if (const auto* forms = Mesh::SimplerForms(*mesh)) {
            for (int f = 0; f < Mesh::SimplerFormCount; ++f) EXPECT_TRUE(GlMeshLayout::IsClosed(*forms[f])) << "form " << f;
        }
    }
    for (PrimitiveType type : {PrimitiveType::Plane, PrimitiveType::Quad}) {
        EXPECT_FALSE(GlMeshLayout::IsClosed(*Mesh::Primitive(type)));
    }

    // A tetrahedron, wound outwards, in two sub-meshes: closed over both together.
    const std::vector<glm::vec3> corners{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    const std::vector<std::uint32_t> faces{0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    // An empty second list makes a single sub-mesh; otherwise the count is raised to 2 before
    // sub-mesh 1 is filled.
    const auto tetrahedron = [&](std::vector<std::uint32_t> triangles, std::vector<std::uint32_t> second = {}) {
        auto mesh = std::make_shared<Mesh>("Tetrahedron");
        mesh->SetVertices(corners);
        mesh->SetSubMeshCount(second.empty() ? 1 : 2);
        mesh->SetTriangles(std::move(triangles), 0);
        if (!second.empty()) mesh->SetTriangles(std::move(second), 1);
        return mesh;
    };
    EXPECT_TRUE(GlMeshLayout::IsClosed(*tetrahedron(faces)));
    // Neither half is closed alone: edge 1-2 has one face in the first list and its partner in the
    // second.
    EXPECT_TRUE(GlMeshLayout::IsClosed(*tetrahedron({0, 1, 2, 0, 3, 1}, {0, 2, 3, 1, 3, 2})));
    EXPECT_TRUE(GlMeshLayout::IsClosed(*Mesh::FromTriangles("Flat", corners, faces))); // corners apart, positions shared

    struct Case {
        const char* What;
        std::vector<std::uint32_t> Triangles;
    };
    // In a closed mesh each edge is walked once in both directions, as 1 to 2 in face 0, 1, 2 and
    // 2 to 1 in face 1, 3, 2. Dropping the last face leaves 1 to 2 unanswered, turning it over
    // walks 1 to 2 twice, and the extra faces use that edge three times.
    const Case open[] = {
        {"a face missing", {0, 1, 2, 0, 3, 1, 0, 2, 3}},
        {"a face turned over", {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 2, 3}},
        {"a face twice", {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2, 1, 3, 2}},
        {"a face both ways round", {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2, 1, 2, 3}},
        {"no triangles", {}},
    };
    for (const Case& c : open) EXPECT_FALSE(GlMeshLayout::IsClosed(*tetrahedron(c.Triangles))) << c.What;

    // A degenerate sliver on an edge adds nothing; a loose triangle inside tears it open.
    auto sliver = tetrahedron(faces);
    auto sliverTriangles = faces;
    // Its edges run 0 to 1, 1 to 1 and 1 to 0, so they cancel out.
    sliverTriangles.insert(sliverTriangles.end(), {0, 1, 1});
    sliver->SetTriangles(sliverTriangles);
    EXPECT_TRUE(GlMeshLayout::IsClosed(*sliver));
    auto inner = std::make_shared<Mesh>("Torn");
    auto innerCorners = corners;
    innerCorners.insert(innerCorners.end(), {{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}});
    inner->SetVertices(innerCorners);
    auto innerTriangles = faces;
    // Indices 4 to 6 are the three points just appended after the four corners; no other face
    // touches their edges.
    innerTriangles.insert(innerTriangles.end(), {4, 5, 6});
    inner->SetTriangles(innerTriangles);
    EXPECT_FALSE(GlMeshLayout::IsClosed(*inner));
}

} // namespace
