#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/UI/Color.h"

namespace Engine::UI {

// A vertex of a graphic's mesh, in the graphic's local space.
struct UIVertex {
    glm::vec3 Position{0.0f};
    Color32 Tint{255, 255, 255, 255};
    glm::vec2 Uv0{0.0f};
};

// A graphic's mesh: vertices and triangles in its local space.
struct UiMesh {
    std::vector<UIVertex> Vertices;
    std::vector<std::uint32_t> Indices;
    void Clear() {
        Vertices.clear();
        Indices.clear();
    }
};

// Builds a graphic's mesh. Graphics fill it in OnPopulateMesh; mesh effects (shadow,
// outline) then rewrite it.
class VertexHelper {
public:
    VertexHelper() = default;

    void Clear();
    int CurrentVertCount() const { return static_cast<int>(vertices_.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(const glm::vec3& position, Color32 color, const glm::vec2& uv0);
    void AddVert(const UIVertex& vertex);
    void AddTriangle(int index0, int index1, int index2);
    // Four vertices, two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // An axis-aligned quad; corners bottom-left, top-left, top-right, bottom-right.
    void AddRect(float x0, float y0, float x1, float y1, Color32 color, float u0 = 0, float v0 = 0, float u1 = 1,
                 float v1 = 1);

    UIVertex GetUIVertex(int index) const { return vertices_.at(static_cast<std::size_t>(index)); }
    void SetUIVertex(const UIVertex& vertex, int index) { vertices_.at(static_cast<std::size_t>(index)) = vertex; }

    // The triangles expanded into a list of three vertices each.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Replaces the mesh with a triangle list.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    void FillMesh(UiMesh& mesh) const;
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace Engine::UI
