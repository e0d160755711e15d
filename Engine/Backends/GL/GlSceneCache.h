#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Bounds.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

class GlMeshCache;
class Material;
class Mesh;
class MeshRenderer;

// How one sub-mesh is drawn: its index range and the look its renderer resolved.
struct GlLook {
    glm::vec4 Base{1.0f}; // linear colour, alpha
    glm::vec3 Emission{0.0f}; // linear
    bool Unlit = false;
    bool DoubleSided = false;
    bool Transparent = false;
    auto Tie() const {
        return std::tie(Base.r, Base.g, Base.b, Base.a, Emission.r, Emission.g, Emission.b, Unlit, DoubleSided);
    }
};

struct GlSubDraw {
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    GlLook Look;
};

// What the backend keeps of one mesh renderer, refreshed when the renderer says it
// changed or its transform, mesh or a material moved on.
struct GlDrawRecord {
    MeshRenderer* Owner = nullptr;
    std::uint64_t RenderVersion = 0;
    std::uint64_t TransformVersion = 0;
    std::uint64_t MeshVersion = 0;
    std::vector<std::pair<const Material*, std::uint64_t>> Materials;
    int Layer = 0;
    bool Drawn = false; // drawn, with a mesh
    ShadowCastingMode Casting = ShadowCastingMode::On;
    bool Receive = true;
    glm::mat4 Model{1.0f};
    glm::mat3 Normal{1.0f};
    Bounds World;
    std::vector<GlSubDraw> Subs;
    // The mesh's versions with fewer facets for when it shows small (Mesh::SimplerForms),
    // null when it has none; and the radius of its round outline in the world.
    const std::shared_ptr<const Mesh>* Forms = nullptr;
    float Radius = 0.0f;
    // Batches holding this renderer's sub-meshes; empty when it is drawn on its own.
    std::vector<int> Batches;
    // Where it sits in the loose or static list, -1 in neither.
    int ListSlot = -1;
    bool Static = false;
};

// Static renderers of one look in one patch of ground, merged into one world-space mesh.
struct GlStaticBatch {
    struct Key {
        int CellX = 0;
        int CellZ = 0;
        int Layer = 0;
        int Casting = 0;
        bool Receive = true;
        GlLook Look;
        bool operator<(const Key& other) const {
            return std::tie(CellX, CellZ, Layer, Casting, Receive) <
                       std::tie(other.CellX, other.CellZ, other.Layer, other.Casting, other.Receive) ||
                   (std::tie(CellX, CellZ, Layer, Casting, Receive) ==
                        std::tie(other.CellX, other.CellZ, other.Layer, other.Casting, other.Receive) &&
                    Look.Tie() < other.Look.Tie());
        }
    };
    // A run of a merged form's triangles whose centres lie in one small square of ground,
    // with the box around them: the lit pass picks lights (and culls) per part, so a
    // lantern costs only the ground it reaches.
    struct Part {
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
        Bounds World;
        // The normal all its faces share, or zero: faces turned from the sun take none of its
        // light, so they need no shadow either (the ground under a moon below the horizon).
        glm::vec3 Facing{0.0f};
    };
    // The members merged in one of their forms (see Mesh::SimplerForms).
    struct Form {
        unsigned int Vao = 0, Vbo = 0, Ebo = 0;
        std::uint32_t IndexCount = 0;
        std::vector<Part> Parts;
    };
    // A member with simpler forms: where it stands and the radius of its round outline.
    struct Round {
        glm::vec3 Centre;
        float Radius;
    };
    Key Look;
    // (handle, sub-mesh) pairs merged here.
    std::vector<std::pair<int, int>> Members;
    // Forms[0] holds the members as they are, Forms[n] in their nth simpler form, merged
    // when first drawn (see GlSceneCache::FormOf); Radius is the largest of Rounds.
    mutable std::array<Form, 4> Forms{};
    std::uint32_t IndexCount() const { return Forms[0].IndexCount; }
    std::vector<Round> Rounds;
    float Radius = 0.0f;
    Bounds World;
    // Whether a member's mesh has vertex colours of its own, and whether every member's
    // normals are flat (see GlMeshLayout).
    bool VertexColors = false;
    bool FlatNormals = false;
    bool Dirty = true;
    bool Live = false;
};

// The backend's side of the renderers' handles: a record per handle, kept up to date from
// the handles the render model queues, and the static renderers merged into batches. Needs
// the GL context for its whole life.
class GlSceneCache {
public:
    // Merges take the meshes' layouts from `meshes`, which must outlive this cache.
    explicit GlSceneCache(GlMeshCache& meshes) : meshes_(meshes) {}
    ~GlSceneCache();
    GlSceneCache(const GlSceneCache&) = delete;
    GlSceneCache& operator=(const GlSceneCache&) = delete;

    // Takes the queued handles, refreshes what moved and rebuilds stale batches.
    void Sync();
    // Whether the last Sync changed what casts shadows, among merged static renderers and
    // among those drawn on their own.
    bool StaticCastersChanged() const { return staticCastersChanged_; }
    bool LooseCastersChanged() const { return looseCastersChanged_; }

    const std::vector<GlDrawRecord>& Records() const { return records_; }
    // Handles drawn on their own (dynamic renderers and those that cannot be merged).
    const std::vector<int>& Loose() const { return loose_; }
    const std::vector<GlStaticBatch>& Batches() const { return batches_; }
    // A batch's VAO and index count in form `form` (0 the full one), merged on first use.
    const GlStaticBatch::Form& FormOf(const GlStaticBatch& batch, int form);
    // Batches merged again by the last Sync.
    int Rebuilt() const { return rebuilt_; }

private:
    void Refresh(int handle);
    void Detach(int handle);
    void Attach(int handle);
    void Rebuild(GlStaticBatch& batch);
    void Merge(const GlStaticBatch& batch, int form, GlStaticBatch::Form& into);
    static void Release(GlStaticBatch::Form& form);
    static void Release(GlStaticBatch& batch);
    bool Stale(const GlDrawRecord& record) const;

    GlMeshCache& meshes_;
    std::vector<GlDrawRecord> records_;
    std::vector<int> loose_;
    std::vector<int> statics_;
    std::vector<GlStaticBatch> batches_;
    std::vector<int> freeBatches_;
    std::map<GlStaticBatch::Key, int> batchOf_;
    void CastersChanged(bool isStatic) { (isStatic ? staticCastersChanged_ : looseCastersChanged_) = true; }
    bool staticCastersChanged_ = false;
    bool looseCastersChanged_ = false;
    int rebuilt_ = 0;
    // Kept between merges.
    std::vector<float> mergeData_;
    std::vector<std::uint32_t> mergeIndices_;
    std::vector<std::uint32_t> mergeSorted_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> mergeTriangles_;
};

} // namespace Engine
