/*
 * Keeps a draw record per renderer handle and merges the static, opaque ones into world-space
 * batches by look, layer and patch of ground; other drawn meshes stay in a loose list. Once a
 * frame Sync finds the records whose versions have moved on and passes them to Refresh, which
 * detaches the old record, reads the renderer again and attaches it. Detaching and attaching only
 * mark batches dirty; Sync rebuilds those at the end, so a batch that lost or gained several
 * members is merged once. Records, lists and batches refer to each other by index, so they must
 * change together.
 */
#include "Engine/Backends/GL/GlSceneCache.h"

#include "Engine/Backends/GL/GlMeshCache.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/vector_relational.hpp>

#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

// Static renderers merge per look within square patches of this many metres, so a batch
// is still culled as a whole by the camera and by the sun's view.
constexpr float CellSize = 32.0f;
// Within a batch, triangles are kept together by the square of this many metres their
// centre lies in (a lantern's reach is about this).
constexpr float PartSize = 8.0f;

// Approximates sRGB decoding with a power of 2.2: 0.5 becomes about 0.218. Negative components are
// raised to 0 first, as pow is undefined for them.
glm::vec3 ToLinear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

GlLook LookOf(const MeshRenderer& renderer, int subMesh) {
    const auto& material = renderer.MaterialForSubMesh(subMesh);
    const glm::vec4 base = renderer.EffectiveMainColor(subMesh);
    const glm::vec4 emission = material->HasProperty("_EmissionColor")
                                   ? renderer.EffectiveColor(subMesh, "_EmissionColor", glm::vec4(0, 0, 0, 1))
                                   : glm::vec4(0.0f);
    GlLook look;
    look.Base = glm::vec4(ToLinear(glm::vec3(base)), base.a);
    look.Emission = ToLinear(glm::vec3(emission));
    look.Unlit = material->Shader() != MaterialShader::Lit;
    look.DoubleSided = material->DoubleSided();
    look.Transparent = material->Transparent();
    return look;
}

float RoundRadius(const Mesh& mesh, const glm::mat4& model) {
    return Mesh::RoundRadius(mesh, {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
}

// Removes in constant time by moving the last handle into the gap, so the list's order is not
// kept. Removing slot 0 of {4, 7, 9} leaves {9, 7} and sets record 9's ListSlot to 0. The removed
// record's own ListSlot is left for the caller to reset.
template <class T> void SwapRemove(std::vector<int>& list, std::vector<T>& records, int slot) {
    const auto index = static_cast<std::size_t>(slot);
    list[index] = list.back();
    records[static_cast<std::size_t>(list[index])].ListSlot = slot;
    list.pop_back();
}

} // namespace

GlSceneCache::~GlSceneCache() {
    for (auto& batch : batches_) Release(batch);
}

void GlSceneCache::Release(GlStaticBatch::Form& form) {
    if (form.Vao) glDeleteVertexArrays(1, &form.Vao);
    if (form.Vbo) glDeleteBuffers(1, &form.Vbo);
    if (form.Ebo) glDeleteBuffers(1, &form.Ebo);
    // Zeroed names make a second Release harmless, and a zero Vao is what tells FormOf to merge
    // the form again.
    form = {};
}

void GlSceneCache::Release(GlStaticBatch& batch) {
    for (auto& form : batch.Forms) Release(form);
}

// Form 0 is the full one, and a batch without Rounds has no simpler ones to offer. Higher numbers
// are held to the last: with three forms, 5 gives form 2. A simpler form is merged at its first
// request from the members' records, so ask after Sync; the next rebuild of the batch releases it.
const GlStaticBatch::Form& GlSceneCache::FormOf(const GlStaticBatch& batch, int form) {
    if (form <= 0 || batch.Rounds.empty()) return batch.Forms[0];
    const int last = static_cast<int>(batch.Forms.size()) - 1;
    auto& merged = batch.Forms[static_cast<std::size_t>(std::min(form, last))];
    if (!merged.Vao) Merge(batch, std::min(form, last), merged);
    return merged;
}

// Needs a record with an Owner, which holds for handles taken from loose_ or statics_: Detach
// unlists a record before it clears the pointer.
bool GlSceneCache::Stale(const GlDrawRecord& record) const {
    const MeshRenderer& owner = *record.Owner;
    if (owner.RenderVersion() != record.RenderVersion) return true;
    if (owner.GetTransform().WorldVersion() != record.TransformVersion) return true;
    if (owner.GetGameObject().Layer() != record.Layer) return true;
    if (owner.SharedMesh() && owner.SharedMesh()->Version() != record.MeshVersion) return true;
    for (const auto& [material, version] : record.Materials) {
        if (material->Version() != version) return true;
    }
    return false;
}

void GlSceneCache::Sync() {
    staticCastersChanged_ = false;
    looseCastersChanged_ = false;
    rebuilt_ = 0;
    for (int handle : Renderer::TakeChangedHandles()) Refresh(handle);
    // Renderers on their own are checked every frame: they are the ones that move.
    for (std::size_t i = 0; i < loose_.size(); ++i) {
        const int handle = loose_[i];
        GlDrawRecord& record = records_[static_cast<std::size_t>(handle)];
        if (!Stale(record)) continue;
        const std::uint64_t transform = record.Owner->GetTransform().WorldVersion();
        if (record.Owner->RenderVersion() == record.RenderVersion && transform != record.TransformVersion &&
            record.Owner->GetGameObject().Layer() == record.Layer) {
            // Only moved: new matrices and box, same list.
            record.TransformVersion = transform;
            record.Model = record.Owner->GetTransform().LocalToWorldMatrix();
            record.Normal = glm::inverseTranspose(glm::mat3(record.Model));
            record.World = record.Owner->WorldBounds();
            if (record.Forms) record.Radius = RoundRadius(*record.Owner->SharedMesh(), record.Model);
            // Mesh and materials were not compared above; if one of them changed as well, the
            // record is still stale and goes through Refresh.
            if (!Stale(record)) {
                if (record.Casting != ShadowCastingMode::Off) looseCastersChanged_ = true;
                continue;
            }
        }
        Refresh(handle);
        --i; // the list changed under this slot
    }
    // A static renderer that moves or changes all the same is merged again.
    for (std::size_t i = 0; i < statics_.size(); ++i) {
        const int handle = statics_[i];
        if (!Stale(records_[static_cast<std::size_t>(handle)])) continue;
        Refresh(handle);
        // Refresh moved another handle into this slot or put the same one back, so the slot is
        // looked at again. At i = 0 the unsigned step back wraps round and ++i returns it to 0.
        --i;
    }
    for (auto& batch : batches_) {
        if (batch.Dirty) Rebuild(batch);
    }
}

void GlSceneCache::Detach(int handle) {
    GlDrawRecord& record = records_[static_cast<std::size_t>(handle)];
    if (record.ListSlot >= 0) {
        if (record.Static) {
            SwapRemove(statics_, records_, record.ListSlot);
        } else {
            SwapRemove(loose_, records_, record.ListSlot);
        }
        // A caster that leaves changes the shadows too; this is reported while Static still tells
        // which group it was in.
        if (record.Casting != ShadowCastingMode::Off) CastersChanged(record.Static);
    }
    for (int index : record.Batches) {
        GlStaticBatch& batch = batches_[static_cast<std::size_t>(index)];
        std::erase_if(batch.Members, [handle](const auto& member) { return member.first == handle; });
        batch.Dirty = true;
    }
    record.Batches.clear();
    record.ListSlot = -1;
    record.Static = false;
    record.Owner = nullptr;
}

void GlSceneCache::Refresh(int handle) {
    if (static_cast<std::size_t>(handle) >= records_.size()) records_.resize(static_cast<std::size_t>(handle) + 1);
    // Detach needs the old ListSlot, Static and Batches, so it runs before the record is
    // overwritten. The reference below is taken after the resize, which may move the records.
    Detach(handle);
    GlDrawRecord& record = records_[static_cast<std::size_t>(handle)];
    record = GlDrawRecord{};
    Renderer* renderer = Renderer::Handles()[static_cast<std::size_t>(handle)];
    if (!renderer || renderer->Kind() != RendererKind::Mesh) return;
    auto* owner = static_cast<MeshRenderer*>(renderer);
    record.Owner = owner;
    record.RenderVersion = owner->RenderVersion();
    record.TransformVersion = owner->GetTransform().WorldVersion();
    record.Layer = owner->GetGameObject().Layer();
    for (const auto& material : owner->SharedMaterials()) {
        if (material) record.Materials.emplace_back(material.get(), material->Version());
    }
    const auto& mesh = owner->SharedMesh();
    record.MeshVersion = mesh ? mesh->Version() : 0;
    record.Drawn = owner->IsDrawn() && mesh;
    record.Casting = owner->ShadowCasting();
    record.Receive = owner->ReceiveShadows();
    // Undrawn renderers join neither list, so Sync does not poll them; they are read again when
    // their handle is next reported as changed.
    if (!record.Drawn) return;
    record.Model = owner->GetTransform().LocalToWorldMatrix();
    record.Normal = glm::inverseTranspose(glm::mat3(record.Model));
    record.World = owner->WorldBounds();
    record.Forms = Mesh::SimplerForms(*mesh);
    record.Radius = RoundRadius(*mesh, record.Model);
    std::uint32_t first = 0;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const auto count = static_cast<std::uint32_t>(mesh->Triangles(s).size());
        // Each sub-mesh starts where the last one ended: 36, 6 and 12 indices give firsts of 0, 36
        // and 42. Empty ones are entered too, which keeps a position in Subs equal to the sub-mesh
        // number.
        record.Subs.push_back({first, count, LookOf(*owner, s)});
        first += count;
    }
    Attach(handle);
}

void GlSceneCache::Attach(int handle) {
    GlDrawRecord& record = records_[static_cast<std::size_t>(handle)];
    bool mergeable = record.Owner->IsStatic() && !record.Owner->HasPropertyBlock();
    // One transparent sub-mesh keeps the whole renderer out of the batches, since transparent
    // meshes are drawn back to front and a merged buffer has a fixed order.
    for (const auto& sub : record.Subs) mergeable = mergeable && !sub.Look.Transparent;
    record.Static = mergeable;
    if (record.Casting != ShadowCastingMode::Off) CastersChanged(record.Static);
    std::vector<int>& list = mergeable ? statics_ : loose_;
    record.ListSlot = static_cast<int>(list.size());
    list.push_back(handle);
    if (!mergeable) return;

    GlStaticBatch::Key key;
    // floor, not a plain cast, keeps cells the same size around zero: x = -5 gives cell -1 and x =
    // 5 cell 0, where truncation would put both in 0. The box's centre decides, so a large member
    // can reach beyond its cell.
    key.CellX = static_cast<int>(std::floor(record.World.Center.x / CellSize));
    key.CellZ = static_cast<int>(std::floor(record.World.Center.z / CellSize));
    key.Layer = record.Layer;
    key.Casting = static_cast<int>(record.Casting);
    key.Receive = record.Receive;
    for (int s = 0; s < static_cast<int>(record.Subs.size()); ++s) {
        const GlSubDraw& sub = record.Subs[static_cast<std::size_t>(s)];
        if (sub.IndexCount == 0) continue;
        key.Look = sub.Look;
        // The -1 stands only until a slot is found just below. A look already known keeps its
        // batch, even one emptied earlier in this Sync and not yet rebuilt.
        auto [it, added] = batchOf_.emplace(key, -1);
        if (added) {
            if (freeBatches_.empty()) {
                it->second = static_cast<int>(batches_.size());
                batches_.emplace_back();
            } else {
                it->second = freeBatches_.back();
                freeBatches_.pop_back();
            }
            GlStaticBatch& batch = batches_[static_cast<std::size_t>(it->second)];
            // A reused slot is reset; Rebuild released its GL objects before it listed the slot as
            // free.
            batch = GlStaticBatch{};
            batch.Look = key;
            batch.Live = true;
        }
        GlStaticBatch& batch = batches_[static_cast<std::size_t>(it->second)];
        batch.Members.emplace_back(handle, s);
        batch.Dirty = true;
        if (std::find(record.Batches.begin(), record.Batches.end(), it->second) == record.Batches.end()) {
            record.Batches.push_back(it->second);
        }
    }
}

void GlSceneCache::Rebuild(GlStaticBatch& batch) {
    batch.Dirty = false;
    ++rebuilt_;
    if (batch.Members.empty()) {
        Release(batch);
        // The batch does not hold its own index, so it is found through its key. Erasing the key
        // and freeing the slot go together, or a later Attach would be given a dead batch.
        const auto found = batchOf_.find(batch.Look);
        if (found != batchOf_.end()) {
            freeBatches_.push_back(found->second);
            batchOf_.erase(found);
        }
        batch.Live = false;
        return;
    }
    if (batch.Look.Casting != static_cast<int>(ShadowCastingMode::Off)) staticCastersChanged_ = true;
    // Starting values for the pass over the members: one with vertex colours is enough to set the
    // first, and one that is not flat is enough to clear the second.
    batch.VertexColors = false;
    batch.FlatNormals = true;
    batch.Radius = 0.0f;
    batch.Rounds.clear();
    bool first = true;
    for (const auto& [handle, subMesh] : batch.Members) {
        const GlDrawRecord& record = records_[static_cast<std::size_t>(handle)];
        // Simpler forms are built flat and white like the shapes they stand for.
        const GlMeshLayout& layout = meshes_.Layout(record.Owner->SharedMesh());
        batch.VertexColors = batch.VertexColors || layout.VertexColors;
        batch.FlatNormals = batch.FlatNormals && layout.Flat;
        if (record.Forms) {
            batch.Rounds.push_back({record.World.Center, record.Radius});
            batch.Radius = std::max(batch.Radius, record.Radius);
        }
        if (first) {
            // The first box replaces the old one; growing the old one would keep space that
            // departed members took up.
            batch.World = record.World;
            first = false;
        } else {
            batch.World.Encapsulate(record.World);
        }
    }
    // The full form is merged again in its own buffers; simpler ones wait for their first draw.
    for (std::size_t f = 1; f < batch.Forms.size(); ++f) Release(batch.Forms[f]);
    Merge(batch, 0, batch.Forms[0]);
}

// The members' sub-meshes in world space, each in its form `form` where it has one.
void GlSceneCache::Merge(const GlStaticBatch& batch, int form, GlStaticBatch::Form& into) {
    // Interleaved as the mesh cache lays meshes out: position 3, normal 3, colour 4, uv 2,
    // here in world space with linear colours.
    std::vector<float>& data = mergeData_;
    // Scratch vectors shared by the merges and cleared rather than freed, to reuse their storage;
    // one merge must end before another begins.
    std::vector<std::uint32_t>& indices = mergeIndices_;
    data.clear();
    indices.clear();
    for (const auto& [handle, subMesh] : batch.Members) {
        const GlDrawRecord& record = records_[static_cast<std::size_t>(handle)];
        const auto& source = form > 0 && record.Forms ? record.Forms[form - 1] : record.Owner->SharedMesh();
        // Beside a smooth mesh every normal is interpolated, so flat ones keep their own vertices.
        GlMeshLayout unshared;
        if (!batch.FlatNormals) unshared = GlMeshLayout::Of(*source, false);
        const GlMeshLayout& mesh = batch.FlatNormals ? meshes_.Layout(source) : unshared;
        if (static_cast<std::size_t>(subMesh) >= mesh.SubMeshes.size()) continue;
        // Twelve floats make a vertex, so 240 floats in data mean a base of 20, and the member's
        // index 3 becomes 23.
        const auto base = static_cast<std::uint32_t>(data.size() / 12);
        for (std::size_t i = 0; i < mesh.Positions.size(); ++i) {
            const glm::vec3 p = glm::vec3(record.Model * glm::vec4(mesh.Positions[i], 1.0f));
            glm::vec3 n = record.Normal * mesh.Normals[i];
            const float length = glm::length(n);
            // The normal matrix does not keep lengths under scale; a zero normal stays as it is
            // instead of being divided by zero.
            if (length > 1e-12f) n /= length;
            const glm::vec4& c = mesh.Colors[i];
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, 0.0f, 0.0f});
        }
        for (std::uint32_t index : mesh.SubMeshes[static_cast<std::size_t>(subMesh)]) indices.push_back(base + index);
    }
    // Triangles in parts by the square of ground their centre is in, each part's in their order.
    const auto position = [&](std::uint32_t vertex) {
        const float* v = &data[static_cast<std::size_t>(vertex) * 12u];
        return glm::vec3(v[0], v[1], v[2]);
    };
    auto& triangles = mergeTriangles_;
    triangles.clear();
    for (std::uint32_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 centre = (position(indices[t]) + position(indices[t + 1]) + position(indices[t + 2])) / 3.0f;
        const auto square = [](float metres) {
            // Goes through 32 unsigned bits so that a negative square does not spread ones over
            // the other half of the key: z = -3 gives -1, stored as 0xFFFFFFFF in the low half.
            // Negative squares sort after positive ones, which does no harm, as sorting only has
            // to bring equal keys together.
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(metres / PartSize))));
        };
        triangles.emplace_back(square(centre.x) << 32 | square(centre.z), t);
    }
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto normal = [&](std::uint32_t vertex) {
        const float* v = &data[static_cast<std::size_t>(vertex) * 12u];
        return glm::vec3(v[3], v[4], v[5]);
    };
    // A face's normal: on its first vertex when flat (see GlMeshLayout); else its corners'
    // when they agree, zero when they do not.
    const auto faceNormal = [&](std::uint32_t t) {
        const glm::vec3 n = normal(indices[t]);
        if (batch.FlatNormals) return n;
        const bool same = glm::all(glm::equal(n, normal(indices[t + 1]))) && glm::all(glm::equal(n, normal(indices[t + 2])));
        return same ? n : glm::vec3(0.0f);
    };
    auto& sorted = mergeSorted_;
    sorted.clear();
    into.Parts.clear();
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const glm::vec3 facing = faceNormal(triangles[i].second);
        if (i == 0 || triangles[i].first != triangles[i - 1].first) {
            GlStaticBatch::Part part;
            part.FirstIndex = static_cast<std::uint32_t>(sorted.size());
            part.World = Bounds(position(indices[triangles[i].second]), glm::vec3(0.0f));
            part.Facing = facing;
            into.Parts.push_back(part);
        }
        GlStaticBatch::Part& part = into.Parts.back();
        // Zero means the part has no single facing. It stays zero, since a later unit normal is 1
        // away from it, well beyond the 1e-4 allowed.
        if (glm::length(part.Facing - facing) > 1e-4f) part.Facing = glm::vec3(0.0f);
        for (std::uint32_t c = 0; c < 3; ++c) {
            const std::uint32_t vertex = indices[triangles[i].second + c];
            // Corners keep their order, so the first vertex, which carries a flat face's normal,
            // stays first.
            sorted.push_back(vertex);
            part.World.Encapsulate(position(vertex));
        }
        part.IndexCount += 3;
    }
    GlMeshCache::UploadInterleaved(into.Vao, into.Vbo, into.Ebo, data, sorted);
    // The parts' ranges follow one another and fill this count: 2 and 3 triangles give indices 0
    // to 5 and 6 to 14, 15 in all.
    into.IndexCount = static_cast<std::uint32_t>(sorted.size());
}

} // namespace Engine
