#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

// Triangles for a MeshCollider, in the object's local space. Immutable once made and
// shared between colliders; Create checks it and throws ArgumentError naming the mesh.
class CollisionMesh {
public:
    static std::shared_ptr<const CollisionMesh> Create(std::string name, std::vector<glm::vec3> vertices,
                                                       std::vector<std::uint32_t> indices);

    const std::string& Name() const { return name_; }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // Local-space box of the vertices.
    glm::vec3 LocalMin() const { return min_; }
    glm::vec3 LocalMax() const { return max_; }

private:
    CollisionMesh() = default;
    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
};

} // namespace Engine
