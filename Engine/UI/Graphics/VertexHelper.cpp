/*
 * Collects vertices and an index list for a graphic, then copies them into a UiMesh. Mesh effects
 * take the triangles out as a flat list of vertices, change it and put it back, which replaces the
 * whole mesh.
 */
#include "Engine/UI/Graphics/VertexHelper.h"

#include "Engine/Core/Errors.h"

namespace Engine::UI {

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::AddVert(const glm::vec3& position, Color32 color, const glm::vec2& uv0) {
    vertices_.push_back({position, color, uv0});
}

void VertexHelper::AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }

void VertexHelper::AddTriangle(int index0, int index1, int index2) {
    const int count = CurrentVertCount();
    // Vertices must be added before the triangle that uses them. The check runs before anything is
    // stored, and GetUIVertexStream relies on it because it looks vertices up unchecked.
    if (index0 < 0 || index1 < 0 || index2 < 0 || index0 >= count || index1 >= count || index2 >= count)
        throw ArgumentOutOfRangeError("VertexHelper: triangle index outside the " + std::to_string(count) +
                                      " vertices");
    indices_.push_back(static_cast<std::uint32_t>(index0));
    indices_.push_back(static_cast<std::uint32_t>(index1));
    indices_.push_back(static_cast<std::uint32_t>(index2));
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // Indices continue from the vertices already present: with 8 in the mesh, the triangles are 8,
    // 9, 10 and 10, 11, 8.
    const int first = CurrentVertCount();
    for (const UIVertex& v : quad) vertices_.push_back(v);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::AddRect(float x0, float y0, float x1, float y1, Color32 color, float u0, float v0, float u1,
                           float v1) {
    const UIVertex quad[4] = {{{x0, y0, 0}, color, {u0, v0}},
                              {{x0, y1, 0}, color, {u0, v1}},
                              {{x1, y1, 0}, color, {u1, v1}},
                              {{x1, y0, 0}, color, {u1, v0}}};
    AddUIVertexQuad(quad);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    // Shared vertices are repeated, so a quad's 4 vertices become 6.
    for (std::uint32_t index : indices_) stream.push_back(vertices_[index]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    Clear();
    vertices_ = stream;
    indices_.reserve(stream.size() - stream.size() % 3);
    // One or two leftover vertices get no triangle: 7 vertices give 6 indices. Adding 2 to i
    // avoids the unsigned wrap that size() - 2 would have on an empty stream.
    for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
        indices_.push_back(static_cast<std::uint32_t>(i));
        indices_.push_back(static_cast<std::uint32_t>(i + 1));
        indices_.push_back(static_cast<std::uint32_t>(i + 2));
    }
}

void VertexHelper::FillMesh(UiMesh& mesh) const {
    mesh.Vertices = vertices_;
    mesh.Indices = indices_;
}

} // namespace Engine::UI
