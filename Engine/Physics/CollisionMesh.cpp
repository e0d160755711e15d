/*
 * Validates triangle data and packs it into a shared, read-only mesh with its local bounding box.
 * All checks run before the object is made, so a bad input throws and no partly filled mesh
 * escapes. Code that walks the triangles can therefore index the vertices without checking again.
 */
#include "Engine/Physics/CollisionMesh.h"

#include "Engine/Core/Maths.h"

#include <cmath>

#include <glm/common.hpp>

#include "Engine/Core/Errors.h"

namespace Engine {

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::string name, std::vector<glm::vec3> vertices,
                                                           std::vector<std::uint32_t> indices) {
    const std::string prefix = "Collision mesh '" + name + "': ";
    // The non-empty vertex list is also what makes front() valid further down.
    if (vertices.empty() || indices.empty()) throw ArgumentError(prefix + "has no triangles");
    if (indices.size() % 3 != 0) {
        throw ArgumentError(prefix + "index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            throw ArgumentError(prefix + "index " + std::to_string(indices[i]) + " at " + std::to_string(i) +
                                " is past the " + std::to_string(vertices.size()) + " vertices");
        }
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& v = vertices[i];
        if (!Math::IsFinite(v)) {
            throw ArgumentError(prefix + "vertex " + std::to_string(i) + " is not finite");
        }
    }
    auto mesh = std::shared_ptr<CollisionMesh>(new CollisionMesh());
    mesh->name_ = std::move(name);
    // Starting from a real vertex matters: starting from zero would stretch the box to the origin
    // for a mesh lying away from it.
    mesh->min_ = mesh->max_ = vertices.front();
    for (const glm::vec3& v : vertices) {
        mesh->min_ = glm::min(mesh->min_, v);
        mesh->max_ = glm::max(mesh->max_, v);
    }
    // Moved only after the box is computed, since the loop above still reads the vertices.
    mesh->vertices_ = std::move(vertices);
    mesh->indices_ = std::move(indices);
    return mesh;
}

} // namespace Engine
