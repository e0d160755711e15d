#include "Engine/Backends/GL/GlMeshLayout.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>

#include "Engine/Render/Mesh.h"

namespace Engine {
namespace {

// Corners share a vertex when position and colour agree bit for bit.
struct CornerKey {
    std::uint32_t Bits[7];
    bool operator==(const CornerKey& other) const {
        for (int i = 0; i < 7; ++i) {
            if (Bits[i] != other.Bits[i]) return false;
        }
        return true;
    }
};

struct CornerHash {
    std::size_t operator()(const CornerKey& key) const {
        std::size_t h = 1469598103934665603ull;
        for (std::uint32_t bits : key.Bits) h = (h ^ bits) * 1099511628211ull;
        return h;
    }
};

glm::vec4 Linear(const glm::vec4& c) {
    return {glm::pow(glm::max(glm::vec3(c), glm::vec3(0.0f)), glm::vec3(2.2f)), c.a};
}

bool SameDirection(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b) > 0.99999f; }

} // namespace

bool GlMeshLayout::IsClosed(const Mesh& mesh) {
    const auto& positions = mesh.Vertices();
    // Corners by position, bit for bit (a negative zero is a zero).
    std::unordered_map<CornerKey, std::uint32_t, CornerHash> corners;
    std::vector<std::uint32_t> cornerOf(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 p = positions[i] + glm::vec3(0.0f);
        const CornerKey key{{std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
                             std::bit_cast<std::uint32_t>(p.z), 0, 0, 0, 0}};
        cornerOf[i] = corners.emplace(key, static_cast<std::uint32_t>(corners.size())).first->second;
    }
    // Each directed edge once; a closed surface holds every one's reverse too.
    std::unordered_map<std::uint64_t, int> edges;
    const auto edge = [](std::uint32_t from, std::uint32_t to) { return (std::uint64_t{from} << 32) | to; };
    bool any = false;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& triangles = mesh.Triangles(s);
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const std::uint32_t c[3] = {cornerOf[triangles[t]], cornerOf[triangles[t + 1]], cornerOf[triangles[t + 2]]};
            // A triangle with two corners in one place covers nothing and bounds nothing.
            if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;
            any = true;
            for (int k = 0; k < 3; ++k) {
                if (++edges[edge(c[k], c[(k + 1) % 3])] > 1) return false;
            }
        }
    }
    if (!any) return false;
    for (const auto& [key, count] : edges) {
        if (!edges.contains((key << 32) | (key >> 32))) return false;
    }
    return true;
}

GlMeshLayout GlMeshLayout::Of(const Mesh& mesh, bool share) {
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto normal = [&](std::uint32_t i) { return normals.empty() ? glm::vec3(0, 1, 0) : normals[i]; };
    const auto color = [&](std::uint32_t i) { return colors.empty() ? glm::vec4(1.0f) : colors[i]; };

    GlMeshLayout layout;
    layout.Closed = IsClosed(mesh);
    layout.VertexColors = std::any_of(colors.begin(), colors.end(), [](const glm::vec4& c) { return c != glm::vec4(1.0f); });
    layout.Flat = share;
    for (int s = 0; s < mesh.SubMeshCount() && layout.Flat; ++s) {
        const auto& triangles = mesh.Triangles(s);
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const glm::vec3 n = normal(triangles[t]);
            if (!SameDirection(n, normal(triangles[t + 1])) || !SameDirection(n, normal(triangles[t + 2]))) {
                layout.Flat = false;
                break;
            }
        }
    }
    if (!layout.Flat) {
        for (std::uint32_t i = 0; i < positions.size(); ++i) {
            layout.Positions.push_back(positions[i]);
            layout.Normals.push_back(normal(i));
            layout.Colors.push_back(Linear(color(i)));
        }
        for (int s = 0; s < mesh.SubMeshCount(); ++s) layout.SubMeshes.push_back(mesh.Triangles(s));
        return layout;
    }

    // Each shared corner may carry the face normal of the triangles it leads; a triangle
    // whose corners all lead faces of other directions gets a copy of one of them.
    std::unordered_map<CornerKey, std::uint32_t, CornerHash> shared;
    std::vector<bool> leads;      // whether a vertex's normal is taken
    std::vector<std::uint32_t> copies; // the next vertex at the same corner, or itself
    const auto cornerOf = [&](std::uint32_t i) {
        const glm::vec3 p = positions[i];
        const glm::vec4 c = color(i);
        const CornerKey key{{std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
                             std::bit_cast<std::uint32_t>(p.z), std::bit_cast<std::uint32_t>(c.r),
                             std::bit_cast<std::uint32_t>(c.g), std::bit_cast<std::uint32_t>(c.b),
                             std::bit_cast<std::uint32_t>(c.a)}};
        auto [it, added] = shared.emplace(key, static_cast<std::uint32_t>(layout.Positions.size()));
        if (added) {
            layout.Positions.push_back(p);
            layout.Normals.push_back(glm::vec3(0.0f));
            layout.Colors.push_back(Linear(c));
            leads.push_back(false);
            copies.push_back(it->second);
        }
        return it->second;
    };
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& triangles = mesh.Triangles(s);
        auto& out = layout.SubMeshes.emplace_back();
        out.reserve(triangles.size());
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const std::uint32_t corners[3] = {cornerOf(triangles[t]), cornerOf(triangles[t + 1]),
                                              cornerOf(triangles[t + 2])};
            const glm::vec3 n = normal(triangles[t]);
            int lead = -1;
            std::uint32_t vertex = 0;
            // A vertex at one of the corners already leading this direction...
            for (int k = 0; k < 3 && lead < 0; ++k) {
                for (std::uint32_t v = corners[k];; v = copies[v]) {
                    if (leads[v] && SameDirection(layout.Normals[v], n)) {
                        lead = k;
                        vertex = v;
                        break;
                    }
                    if (copies[v] == corners[k]) break;
                }
            }
            // ...else a corner nobody leads from yet...
            for (int k = 0; k < 3 && lead < 0; ++k) {
                if (!leads[corners[k]]) {
                    lead = k;
                    vertex = corners[k];
                }
            }
            // ...else a copy of the first corner.
            if (lead < 0) {
                lead = 0;
                vertex = static_cast<std::uint32_t>(layout.Positions.size());
                layout.Positions.push_back(layout.Positions[corners[0]]);
                layout.Normals.push_back(glm::vec3(0.0f));
                layout.Colors.push_back(layout.Colors[corners[0]]);
                leads.push_back(false);
                // Linked into the corner's ring of copies.
                copies.push_back(copies[corners[0]]);
                copies[corners[0]] = vertex;
            }
            if (!leads[vertex]) {
                leads[vertex] = true;
                layout.Normals[vertex] = n;
            }
            // Turned so the leading corner comes first; the winding stays.
            out.push_back(vertex);
            out.push_back(corners[(lead + 1) % 3]);
            out.push_back(corners[(lead + 2) % 3]);
        }
    }
    // Vertices that lead no triangle keep a harmless normal.
    for (std::size_t v = 0; v < layout.Normals.size(); ++v) {
        if (!leads[v]) layout.Normals[v] = glm::vec3(0, 1, 0);
    }
    return layout;
}

} // namespace Engine
