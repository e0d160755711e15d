#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Bounds.h"

namespace Engine {

// Built-in shapes, sized like the usual engine primitives: a unit cube, a sphere of
// diameter 1, a cylinder and a capsule 2 high and 1 across (both along Y), a 10 x 10
// plane facing +Y and a unit quad facing -Z. All are flat shaded, low poly.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Triangles with positions and optional normals, vertex colours and UVs, split into
// sub-meshes (one per material slot). Front faces wind clockwise seen from outside.
class Mesh {
public:
    explicit Mesh(std::string name = {});

    // A shared, read-only instance of a built-in shape.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // A shared round built-in shape (sphere, capsule, cylinder) in SimplerFormCount versions
    // with ever fewer facets, for when it is drawn small: far away, or into a shadow map.
    // Null for any other mesh.
    static constexpr int SimplerFormCount = 3;
    static const std::shared_ptr<const Mesh>* SimplerForms(const Mesh& mesh);
    // Which form shows a round shape whose largest radius covers this many pixels (or
    // shadow-map texels) with its outline within about a pixel and a half of the full
    // shape's: 0 for the mesh itself, n for SimplerForms(mesh)[n - 1].
    static int FormForRadius(float pixels);
    // The largest radius of a shared round built-in shape's round cross-section at this
    // scale (a sphere's on every axis, a capsule's and cylinder's across Y); 0 for others.
    static float RoundRadius(const Mesh& mesh, const glm::vec3& scale);
    // A new, editable instance of a built-in shape.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // A mesh from positions and triangle indices, with optional per-vertex colours.
    // Throws ArgumentError for bad indices or mismatched sizes. Normals are flat: each
    // triangle gets its own vertices.
    static std::shared_ptr<Mesh> FromTriangles(std::string name, const std::vector<glm::vec3>& positions,
                                               const std::vector<std::uint32_t>& indices,
                                               const std::vector<glm::vec4>& colors = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique for the process; with Version, tells a GPU cache what to re-upload.
    std::uint64_t Id() const { return id_; }
    std::uint64_t Version() const { return version_; }

    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<glm::vec2>& UVs() const { return uvs_; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting a different vertex count drops normals, colours, UVs and triangles that no
    // longer fit; the bounds follow the vertices.
    void SetVertices(std::vector<glm::vec3> vertices);
    // Each must be empty or hold one entry per vertex (ArgumentError otherwise).
    void SetNormals(std::vector<glm::vec3> normals);
    void SetColors(std::vector<glm::vec4> colors);
    void SetUVs(std::vector<glm::vec2> uvs);

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Keeps existing sub-meshes up to the count; new ones are empty. At least 1.
    void SetSubMeshCount(int count);
    // Throws ArgumentError unless the count is a multiple of 3 and every index names a
    // vertex; ArgumentOutOfRangeError for a sub-mesh index outside 0..SubMeshCount-1.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    const std::vector<std::uint32_t>& Triangles(int subMesh = 0) const;
    int TriangleCount() const;

    // Smooth normals, area weighted, from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    // Gives every triangle its own three vertices with the face normal (the low-poly look).
    void MakeFlatShaded();

    const Bounds& LocalBounds() const { return bounds_; }

private:
    void Touch() { ++version_; }

    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec2> uvs_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    Bounds bounds_;
};

} // namespace Engine
