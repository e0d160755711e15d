/*
 * Turns a collider's description into a Bullet shape, together with its offset and a reference to
 * the data it borrows. Boxes, spheres, capsules and hulls stand alone, while concave meshes share
 * a cached tree from TreeFor and terrains read their heights in place. For those two the holder of
 * the result must keep KeepAlive as long as Shape, since Bullet stores plain pointers.
 */
#include "Engine/Backends/Bullet/ShapeBuilder.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Engine/Backends/Bullet/BulletMath.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/CollisionMesh.h"
#include "Engine/Physics/TerrainData.h"

namespace Engine::Bullet {

namespace {
// Lower limit for box half extents and for radii, so a zero or negative size still gives a tiny
// solid shape.
constexpr float MinimumSize = 1e-4f;
// Bullet keeps boxes and hulls a margin inside their surface; small shapes need a
// smaller one or they turn inside out.
constexpr float DefaultMargin = 0.04f;
constexpr float HullMargin = 0.005f;
} // namespace

// The order of the members matters: they are destroyed last to first, so the tree goes before the
// triangle array it points to, and that before the mesh whose data it reads.
struct ShapeBuilder::MeshTree {
    std::shared_ptr<const CollisionMesh> Mesh;
    std::unique_ptr<btTriangleIndexVertexArray> Triangles;
    std::unique_ptr<btBvhTriangleMeshShape> Tree;
};

// The cache is keyed by the mesh's address but holds trees weakly. A living tree owns its mesh, so
// that address cannot pass to another mesh meanwhile; once the tree is gone, lock fails and a new
// one is built.
std::shared_ptr<ShapeBuilder::MeshTree> ShapeBuilder::TreeFor(const std::shared_ptr<const CollisionMesh>& mesh) {
    auto it = trees_.find(mesh.get());
    if (it != trees_.end()) {
        if (auto tree = it->second.lock()) return tree;
    }
    auto tree = std::make_shared<MeshTree>();
    tree->Mesh = mesh;
    btIndexedMesh part;
    part.m_numTriangles = mesh->TriangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->Indices().data());
    // The index stride is per triangle, not per index: three 4-byte indices make 12 bytes.
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(mesh->Vertices().size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->Vertices().data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    tree->Triangles = std::make_unique<btTriangleIndexVertexArray>();
    tree->Triangles->addIndexedMesh(part, PHY_INTEGER);
    // The flags ask for compressed node bounds and for the tree to be built at once.
    tree->Tree = std::make_unique<btBvhTriangleMeshShape>(tree->Triangles.get(), true, true);
    // Drop entries of meshes that are gone.
    for (auto e = trees_.begin(); e != trees_.end();) e = e->second.expired() ? trees_.erase(e) : std::next(e);
    // Looked up afresh, because the sweep above may have erased the expired entry that the first
    // search found.
    trees_[mesh.get()] = tree;
    return tree;
}

BuiltShape ShapeBuilder::Build(const ColliderShape& shape, bool forBody, const std::string& owner) {
    BuiltShape built;
    switch (shape.Kind) {
    case ColliderShapeKind::Box: {
        const glm::vec3 half = glm::max(shape.HalfExtents, glm::vec3(MinimumSize));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        const float smallest = std::min(half.x, std::min(half.y, half.z));
        // The margin is at most half the smallest half extent: 0.02 gives 0.01, while 0.5 gives
        // the default 0.04.
        box->setMargin(std::min(DefaultMargin, smallest * 0.5f));
        built.Shape = std::move(box);
        break;
    }
    case ColliderShapeKind::Sphere:
        built.Shape = std::make_unique<btSphereShape>(std::max(shape.Radius, MinimumSize));
        break;
    case ColliderShapeKind::Capsule:
        // Bullet takes the height between the cap centres, so HalfHeight excludes the caps: 0.5
        // with a radius of 0.5 makes a capsule 2 tall.
        built.Shape = std::make_unique<btCapsuleShape>(std::max(shape.Radius, MinimumSize), shape.HalfHeight * 2.0f);
        break;
    case ColliderShapeKind::Mesh: {
        if (!shape.Mesh) return built;
        if (shape.Convex || forBody) {
            if (!shape.Convex) {
                Log::Warning("MeshCollider on '" + owner +
                             "' is not convex but moves with a dynamic body; its convex hull is used");
            }
            auto hull = std::make_unique<btConvexHullShape>();
            // The scale is baked into the points. Passing false puts off the bounds, which are
            // then computed once after the loop.
            for (const glm::vec3& v : shape.Mesh->Vertices()) hull->addPoint(ToBt(v * shape.MeshScale), false);
            hull->recalcLocalAabb();
            hull->setMargin(HullMargin);
            built.Shape = std::move(hull);
        } else {
            auto tree = TreeFor(shape.Mesh);
            built.Shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->Tree.get(), ToBt(shape.MeshScale));
            built.KeepAlive = tree;
        }
        break;
    }
    case ColliderShapeKind::Terrain: {
        if (!shape.Terrain) return built;
        if (forBody) {
            Log::Error("TerrainCollider on '" + owner + "' cannot move with a dynamic body; it is left out");
            return built;
        }
        const TerrainData& data = *shape.Terrain;
        // A flat terrain would have equal limits, so the upper one is kept slightly above the
        // lower.
        const float lo = data.MinHeight(), hi = std::max(data.MaxHeight(), data.MinHeight() + 1e-3f);
        auto field = std::make_unique<btHeightfieldTerrainShape>(data.ResolutionX(), data.ResolutionZ(),
                                                                 data.MetricHeights().data(), lo, hi, 1, false);
        const glm::vec3 size = data.Size();
        // N samples span N - 1 cells, so 129 samples over a size of 256 are 2 apart. Both
        // resolutions must exceed 1. Heights are already metric and keep a scale of 1.
        field->setLocalScaling(btVector3(size.x / static_cast<float>(data.ResolutionX() - 1), 1.0f,
                                         size.z / static_cast<float>(data.ResolutionZ() - 1)));
        // Bullet centres the field on its box, so a 256 by 256 terrain with heights from 2 to 10
        // is moved by (128, 6, 128) to start at the collider's corner.
        built.Offset = btVector3(size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f);
        built.KeepAlive = shape.Terrain;
        built.Shape = std::move(field);
        break;
    }
    }
    return built;
}

} // namespace Engine::Bullet
