#pragma once
#ifndef GARDEN_BACKEND_GL
#error "Engine/Backends/GL is for the app and the tests that link garden_backend_gl"
#endif
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Mesh;

// A mesh's vertices as the GPU takes them. A flat-shaded mesh gives every triangle its own
// three vertices; here its corners share vertices again and each triangle's face normal
// sits on its first vertex, which the lit programs read without interpolation (the first
// vertex is the provoking one). The software rasteriser then shades about a fifth of the
// vertices. A mesh whose normals vary across a triangle is kept as it is (Flat false).
// Colours are linear; UVs are left out, as no mesh program reads them.
struct GlMeshLayout {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec4> Colors;
    // Per sub-mesh, three indices a triangle, into the arrays above.
    std::vector<std::vector<std::uint32_t>> SubMeshes;
    bool Flat = false;
    // Whether a vertex has a colour other than white (the programs skip the attribute if not).
    bool VertexColors = false;
    // Whether the triangles close around a solid, each edge shared by exactly two of them
    // wound against each other: from any side, the nearest of its faces is a front face.
    bool Closed = false;

    // share false keeps every vertex as the mesh has it (for drawing beside smooth meshes).
    static GlMeshLayout Of(const Mesh& mesh, bool share = true);
    // Closed as above, over all sub-meshes together, corners matched by position alone.
    static bool IsClosed(const Mesh& mesh);
};

} // namespace Engine
