/*
 * Builds triangle meshes, either the built-in shapes or ones from given data, and keeps their
 * vertex lists, sub-meshes, bounds and version consistent. The shape builders feed triangles to a
 * collector that orients them and hands the finished lists to a new mesh. Vertices must be set
 * first, since the other setters check their sizes and indices against them. The shared built-in
 * shapes sit in one cache, and the level-of-detail functions recognise a shape by its address
 * there. Setters check their input before storing it, then raise the version.
 */
#include "Engine/Render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "Engine/Core/Errors.h"

namespace Engine {
namespace {

// Atomic, so meshes constructed on several threads at once still get different ids. Counting
// starts at 1.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Collects flat-shaded triangles, turning each so it faces away from the hint.
class FlatBuilder {
public:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward, glm::vec2 ua = {0, 0},
                  glm::vec2 ub = {0, 1}, glm::vec2 uc = {1, 0}) {
        // The hint only needs to lie on the outer side: if the normal points against it, b and c
        // trade places, and the normal ends up on the hint's side. Callers can therefore list
        // corners in either direction.
        glm::vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // Written as a negated comparison so a NaN length is dropped too, before the division
        // below.
        if (!(length > 1e-9f)) return; // degenerate slivers at the poles
        n /= length;
        if (glm::dot(n, outward) < 0.0f) {
            std::swap(b, c);
            // The UVs move with their corners, so the flip changes the winding but not the texture
            // placement.
            std::swap(ub, uc);
            n = -n;
        }
        // Corners are never shared between triangles: each triangle adds three vertices, so each
        // vertex can carry its own face normal. The index is the list size before the push.
        for (const auto& [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
            indices.push_back(static_cast<std::uint32_t>(positions.size()));
            positions.push_back(p);
            normals.push_back(n);
            uvs.push_back(uv);
        }
    }
    // a, b, c, d go round the quad.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& outward) {
        // Split along a-c. When two neighbouring corners coincide, one half has no area and is
        // dropped while the other still covers the shape, which is how quads at a sphere's poles
        // become single triangles.
        Triangle(a, b, c, outward, {0, 0}, {0, 1}, {1, 1});
        Triangle(a, c, d, outward, {0, 0}, {1, 1}, {1, 0});
    }

    // Moves the lists out, so a builder makes one mesh. The vertices go first because the later
    // setters compare against their count.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
};

constexpr float Pi = std::numbers::pi_v<float>;

std::shared_ptr<Mesh> BuildCube() {
    FlatBuilder b;
    const float h = 0.5f;
    // Six faces, one per axis and sign. The corners run in the same direction for both signs, so
    // their cross product points along the positive axis; on the negative faces the hint makes
    // Triangle flip them.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::array<glm::vec3, 4> corners;
            const float us[4] = {-h, h, h, -h};
            const float vs[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                // n is zero on the two other axes, which the next lines fill with the corner
                // offsets.
                glm::vec3 p = n * h;
                p[u] = us[i];
                p[v] = vs[i];
                corners[static_cast<std::size_t>(i)] = p;
            }
            b.Quad(corners[0], corners[1], corners[2], corners[3], n);
        }
    }
    return b.Finish("Cube");
}

// Rings from top (y = +radius) to bottom; a point on a sphere of radius r at ring/segment.
// The last segment meets the first and the rings close on exact poles, so neighbours share
// their corners bit for bit: the surface is watertight and known to be closed.
glm::vec3 SpherePoint(float radius, int ring, int rings, int segment, int segments, float yOffset) {
    const float theta = Pi * static_cast<float>(ring) / static_cast<float>(rings);
    const float phi = 2.0f * Pi * static_cast<float>(segment % segments) / static_cast<float>(segments);
    // The float sine of Pi is not exactly zero, so the poles are set explicitly; otherwise the
    // bottom ring would be a tiny circle instead of one point.
    const float across = ring == 0 || ring == rings ? 0.0f : std::sin(theta);
    const float up = ring == 0 ? 1.0f : ring == rings ? -1.0f : std::cos(theta);
    return {radius * across * std::cos(phi), radius * up + yOffset, radius * across * std::sin(phi)};
}

// With 10 rings and 16 segments there are 160 quads or 320 triangles; the 32 without area at the
// two poles are dropped, leaving 288 triangles and 864 vertices.
std::shared_ptr<Mesh> BuildSphere(int rings = 10, int segments = 16) {
    FlatBuilder b;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = SpherePoint(0.5f, r, rings, s, segments, 0);
            const glm::vec3 c = SpherePoint(0.5f, r + 1, rings, s + 1, segments, 0);
            const glm::vec3 bb = SpherePoint(0.5f, r, rings, s + 1, segments, 0);
            const glm::vec3 d = SpherePoint(0.5f, r + 1, rings, s, segments, 0);
            // The sphere is centred on the origin, so the middle of a quad also serves as its
            // outward direction.
            const glm::vec3 centre = (a + bb + c + d) * 0.25f;
            b.Quad(a, bb, c, d, centre);
        }
    }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> BuildCylinder(int segments = 16) {
    FlatBuilder b;
    const float r = 0.5f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
        // The modulo takes the last segment back to angle 0 exactly, so the seam closes without a
        // rounding gap.
        const float a1 = 2.0f * Pi * static_cast<float>((s + 1) % segments) / static_cast<float>(segments);
        const glm::vec3 p0(r * std::cos(a0), 0, r * std::sin(a0));
        const glm::vec3 p1(r * std::cos(a1), 0, r * std::sin(a1));
        // This vector has three uses: the offset from the middle to an end, the centre of the top
        // cap, and the outward hint for that cap. The ends lie at y = -1 and y = 1, giving a
        // height of 2.
        const glm::vec3 up(0, 1, 0);
        b.Quad(p0 - up, p1 - up, p1 + up, p0 + up, (p0 + p1) * 0.5f);
        b.Triangle(up, p0 + up, p1 + up, up);
        b.Triangle(-up, p0 - up, p1 - up, -up);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> BuildCapsule(int halfRings = 4, int segments = 16) {
    FlatBuilder b;
    const float r = 0.5f;
    // Upper cap centred at +0.5, lower at -0.5, joined by a straight band.
    for (int cap = 0; cap < 2; ++cap) {
        const float centreY = cap == 0 ? 0.5f : -0.5f;
        // Both caps come from one sphere of halfRings * 2 rings. With halfRings 4 the upper cap
        // takes rings 0 to 3 and the lower 4 to 7, meeting the band at ring 4, the equator.
        const int firstRing = cap == 0 ? 0 : halfRings;
        for (int ring = firstRing; ring < firstRing + halfRings; ++ring) {
            for (int s = 0; s < segments; ++s) {
                const glm::vec3 a = SpherePoint(r, ring, halfRings * 2, s, segments, centreY);
                const glm::vec3 bb = SpherePoint(r, ring, halfRings * 2, s + 1, segments, centreY);
                const glm::vec3 c = SpherePoint(r, ring + 1, halfRings * 2, s + 1, segments, centreY);
                const glm::vec3 d = SpherePoint(r, ring + 1, halfRings * 2, s, segments, centreY);
                // The cap's own centre is subtracted so the hint points away from that centre
                // rather than from the middle of the capsule.
                const glm::vec3 centre = (a + bb + c + d) * 0.25f - glm::vec3(0, centreY, 0);
                b.Quad(a, bb, c, d, centre);
            }
        }
    }
    // The band takes its corners from the same equator ring as the caps, shifted by half a unit
    // each way, so the edges line up.
    for (int s = 0; s < segments; ++s) {
        const glm::vec3 p0 = SpherePoint(r, halfRings, halfRings * 2, s, segments, 0);
        const glm::vec3 p1 = SpherePoint(r, halfRings, halfRings * 2, s + 1, segments, 0);
        const glm::vec3 half(0, 0.5f, 0);
        b.Quad(p0 - half, p1 - half, p1 + half, p0 + half, (p0 + p1) * 0.5f);
    }
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> BuildPlane() {
    FlatBuilder b;
    const int cells = 10;
    for (int x = 0; x < cells; ++x) {
        for (int z = 0; z < cells; ++z) {
            // Cells are one unit wide and run from -5 to 5 on both axes. Each gets the full 0 to 1
            // UV range from Quad, so a texture repeats in every cell.
            const float x0 = -5.0f + static_cast<float>(x);
            const float z0 = -5.0f + static_cast<float>(z);
            b.Quad({x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0}, {0, 1, 0});
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> BuildQuad() {
    FlatBuilder b;
    b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return b.Finish("Quad");
}

} // namespace

// Starts with one empty sub-mesh so that SetTriangles and Triangles work with their default index
// 0.
Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextMeshId()) { subMeshes_.resize(1); }

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere: return BuildSphere();
    case PrimitiveType::Capsule: return BuildCapsule();
    case PrimitiveType::Cylinder: return BuildCylinder();
    case PrimitiveType::Cube: return BuildCube();
    case PrimitiveType::Plane: return BuildPlane();
    case PrimitiveType::Quad: return BuildQuad();
    }
    // Reached only by a value cast from outside the enum.
    throw ArgumentOutOfRangeError("Mesh::CreatePrimitive: unknown primitive type " +
                                  std::to_string(static_cast<int>(type)));
}

namespace {

// Slots follow the enum's order and stay null until Primitive first asks for that shape.
std::array<std::shared_ptr<const Mesh>, 6>& SharedPrimitives() {
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    return cache;
}

} // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    auto& cache = SharedPrimitives();
    const auto index = static_cast<std::size_t>(type);
    // A negative value becomes a huge unsigned index, so this one test covers both ends of the
    // range.
    if (index >= cache.size()) return CreatePrimitive(type); // throws
    // Built on first use and then kept, so later calls return the same address, which SimplerForms
    // and RoundRadius depend on.
    if (!cache[index]) cache[index] = CreatePrimitive(type);
    return cache[index];
}

const std::shared_ptr<const Mesh>* Mesh::SimplerForms(const Mesh& mesh) {
    // 12, 8 and 6 segments around, the full shapes have 16.
    using Forms = std::array<std::shared_ptr<const Mesh>, SimplerFormCount>;
    // All nine meshes are built on the first call, whatever mesh is passed, and live until the
    // program ends, so the returned pointer stays valid. The rows must keep the order of the round
    // array below.
    static const std::array<Forms, 3> forms{Forms{BuildSphere(8, 12), BuildSphere(6, 8), BuildSphere(4, 6)},
                                            Forms{BuildCapsule(3, 12), BuildCapsule(2, 8), BuildCapsule(1, 6)},
                                            Forms{BuildCylinder(12), BuildCylinder(8), BuildCylinder(6)}};
    const auto& shared = SharedPrimitives();
    const PrimitiveType round[] = {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder};
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // Compares addresses, not geometry: an editable copy from CreatePrimitive gives null even
        // if its shape is identical. A slot not filled yet is null and matches nothing.
        if (shared[static_cast<std::size_t>(round[i])].get() == &mesh) return forms[i].data();
    }
    return nullptr;
}

float Mesh::RoundRadius(const Mesh& mesh, const glm::vec3& scale) {
    const auto& shared = SharedPrimitives();
    // Mirrored axes count by their size. For scale (2, 5, -3) a sphere gives 0.5 * 5 = 2.5, while
    // a capsule or cylinder ignores Y and gives 0.5 * 3 = 1.5.
    const glm::vec3 size = glm::abs(scale);
    if (&mesh == shared[static_cast<std::size_t>(PrimitiveType::Sphere)].get()) {
        return 0.5f * std::max({size.x, size.y, size.z});
    }
    if (&mesh == shared[static_cast<std::size_t>(PrimitiveType::Capsule)].get() ||
        &mesh == shared[static_cast<std::size_t>(PrimitiveType::Cylinder)].get()) {
        return 0.5f * std::max(size.x, size.z);
    }
    return 0.0f;
}

// A NaN radius selects the full mesh. A radius of 10 gives 2, the 8-segment form at
// SimplerForms(mesh)[1]. Nothing here knows whether the mesh has simpler forms, so a null from
// SimplerForms must be handled separately.
int Mesh::FormForRadius(float pixels) {
    // An n-sided outline of radius r strays r (1 - cos(pi / n)) from the circle: 1.5 px at
    // 44 px for 12 sides and 20 px for 8; the six-sided form's few facets also shade
    // coarsely, so it waits until 6 px (under a pixel).
    if (!(pixels < 40.0f)) return 0;
    // Just under 40 px, 12 sides stray about 40 * 0.034 = 1.4 px.
    if (pixels >= 16.0f) return 1;
    // Just under 16 px, 8 sides stray about 16 * 0.076 = 1.2 px.
    if (pixels >= 6.0f) return 2;
    return 3;
}

std::shared_ptr<Mesh> Mesh::FromTriangles(std::string name, const std::vector<glm::vec3>& positions,
                                          const std::vector<std::uint32_t>& indices,
                                          const std::vector<glm::vec4>& colors) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(positions);
    mesh->SetColors(colors);
    mesh->SetTriangles(indices);
    // Must come last, as it reads the triangles and colours. A square given as 4 vertices and 6
    // indices ends up with 6 vertices, and vertices that no triangle uses disappear.
    mesh->MakeFlatShaded();
    return mesh;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    const std::size_t count = vertices.size();
    vertices_ = std::move(vertices);
    // Only the count is compared. With an equal count the old normals stay even if the shape
    // changed, so call RecalculateNormals when they should follow.
    if (normals_.size() != count) normals_.clear();
    if (colors_.size() != count) colors_.clear();
    if (uvs_.size() != count) uvs_.clear();
    for (auto& triangles : subMeshes_) {
        for (std::uint32_t index : triangles) {
            if (index >= count) {
                // One index out of range empties the whole sub-mesh, keeping the rule that stored
                // indices always name a vertex. The loop must stop here because clearing
                // invalidates its iterators.
                triangles.clear();
                break;
            }
        }
    }
    RecalculateBounds();
    Touch();
}

namespace {
// An empty list passes and means the mesh goes without that attribute. Callers run this before
// storing anything, so a throw leaves the mesh as it was.
template <class T>
void RequireVertexCount(const std::vector<T>& values, std::size_t vertexCount, const char* what) {
    if (!values.empty() && values.size() != vertexCount) {
        throw ArgumentError(std::string("Mesh: ") + what + " has " + std::to_string(values.size()) +
                            " entries for " + std::to_string(vertexCount) + " vertices");
    }
}
} // namespace

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    RequireVertexCount(normals, vertices_.size(), "normals");
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    RequireVertexCount(colors, vertices_.size(), "colors");
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetUVs(std::vector<glm::vec2> uvs) {
    RequireVertexCount(uvs, vertices_.size(), "uvs");
    uvs_ = std::move(uvs);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // The clamp comes before the cast, so zero and negative counts give 1. Shrinking discards the
    // last sub-meshes with their triangles.
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw ArgumentOutOfRangeError("Mesh '" + name_ + "': sub-mesh " + std::to_string(subMesh) + " of " +
                                      std::to_string(SubMeshCount()));
    }
    if (indices.size() % 3 != 0) {
        throw ArgumentError("Mesh '" + name_ + "': " + std::to_string(indices.size()) +
                            " indices is not a whole number of triangles");
    }
    // RecalculateNormals and MakeFlatShaded index the vertices without checks and rely on this
    // test. All tests precede the assignment, so bad input leaves the old triangles in place.
    for (std::uint32_t index : indices) {
        if (index >= vertices_.size()) {
            throw ArgumentError("Mesh '" + name_ + "': index " + std::to_string(index) + " is beyond its " +
                                std::to_string(vertices_.size()) + " vertices");
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    Touch();
}

const std::vector<std::uint32_t>& Mesh::Triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw ArgumentOutOfRangeError("Mesh '" + name_ + "': sub-mesh " + std::to_string(subMesh) + " of " +
                                      std::to_string(SubMeshCount()));
    }
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

int Mesh::TriangleCount() const {
    std::size_t count = 0;
    // The division is exact because SetTriangles accepts only multiples of three.
    for (const auto& triangles : subMeshes_) count += triangles.size() / 3;
    return static_cast<int>(count);
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
    for (const auto& triangles : subMeshes_) {
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const glm::vec3& a = vertices_[triangles[i]];
            const glm::vec3& b = vertices_[triangles[i + 1]];
            const glm::vec3& c = vertices_[triangles[i + 2]];
            // Left unnormalised on purpose: a face with three times the area pulls a shared
            // vertex's normal three times as hard. Vertices shared across sub-meshes collect from
            // all of them.
            const glm::vec3 n = glm::cross(b - a, c - a); // length = twice the area
            for (std::size_t k = 0; k < 3; ++k) normals[triangles[i + k]] += n;
        }
    }
    for (auto& n : normals) {
        const float length = glm::length(n);
        // Unused vertices, and those whose faces cancel out, have a zero sum and get an up vector
        // instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(normals);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box of a mesh that
    // lies away from it.
    glm::vec3 lo = vertices_.front();
    glm::vec3 hi = vertices_.front();
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::MakeFlatShaded() {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    // Same number of sub-meshes as before, so material slots still match.
    std::vector<std::vector<std::uint32_t>> subMeshes(subMeshes_.size());
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
        const auto& triangles = subMeshes_[s];
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const glm::vec3& a = vertices_[triangles[i]];
            const glm::vec3& b = vertices_[triangles[i + 1]];
            const glm::vec3& c = vertices_[triangles[i + 2]];
            glm::vec3 n = glm::cross(b - a, c - a);
            const float length = glm::length(n);
            n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t source = triangles[i + k];
                subMeshes[s].push_back(static_cast<std::uint32_t>(positions.size()));
                positions.push_back(vertices_[source]);
                normals.push_back(n);
                // Missing colours or UVs stay missing; present ones are copied per corner, so each
                // list again has one entry per vertex.
                if (!colors_.empty()) colors.push_back(colors_[source]);
                if (!uvs_.empty()) uvs.push_back(uvs_[source]);
            }
        }
    }
    // The new lists replace the old ones only now, since the loop was still reading them through
    // the old indices.
    vertices_ = std::move(positions);
    normals_ = std::move(normals);
    colors_ = std::move(colors);
    uvs_ = std::move(uvs);
    subMeshes_ = std::move(subMeshes);
    // Vertices no triangle used are gone, so the box may have shrunk.
    RecalculateBounds();
    Touch();
}

} // namespace Engine
