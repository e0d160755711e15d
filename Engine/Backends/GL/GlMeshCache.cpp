/*
 * Turns meshes into GL vertex arrays and buffers, holding the results by mesh id. Get returns an
 * entry that is still current; otherwise it takes the CPU-side layout from Layout, interleaves it
 * and hands it to UploadInterleaved. Both maps hold meshes weakly, so caching never keeps a mesh
 * alive, and Collect clears out what has expired. Uploading, collecting and destroying need the GL
 * context to be current.
 */
#include "Engine/Backends/GL/GlMeshCache.h"

#include <epoxy/gl.h>

#include "Engine/Render/Mesh.h"

namespace Engine {

void GlMeshCache::UploadInterleaved(unsigned int& vao, unsigned int& vbo, unsigned int& ebo, const std::vector<float>& data,
                                    const std::vector<std::uint32_t>& indices) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    // The VAO is bound before the buffers because it records the element buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // 12 floats make 48 bytes a vertex, with the attributes at bytes 0, 12, 24 and 40.
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    glBindVertexArray(0);
}

GlMeshCache::~GlMeshCache() {
    for (auto& [id, entry] : entries_) Release(entry);
}

void GlMeshCache::Release(Entry& entry) {
    if (entry.Vao) glDeleteVertexArrays(1, &entry.Vao);
    if (entry.Vbo) glDeleteBuffers(1, &entry.Vbo);
    if (entry.Ebo) glDeleteBuffers(1, &entry.Ebo);
    // Zeroed names make a second Release do nothing and a later Get upload afresh.
    entry.Vao = entry.Vbo = entry.Ebo = 0;
}

const GlMeshLayout& GlMeshCache::Layout(const std::shared_ptr<const Mesh>& mesh) {
    KeptLayout& kept = layouts_[mesh->Id()];
    // A newly inserted record has an empty Source, which counts as expired, so the first request
    // builds the layout too.
    if (kept.Source.expired() || kept.Version != mesh->Version()) {
        kept.Layout = GlMeshLayout::Of(*mesh);
        kept.Version = mesh->Version();
        kept.Source = mesh;
    }
    return kept.Layout;
}

const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& entry = entries_[mesh->Id()];
    if (entry.Vao && entry.Version == mesh->Version()) return entry;

    // Interleaved: position 3, normal 3, colour 4 (linear), uv 2.
    const GlMeshLayout& layout = Layout(mesh);
    std::vector<float> data;
    data.reserve(layout.Positions.size() * 12);
    for (std::size_t i = 0; i < layout.Positions.size(); ++i) {
        const glm::vec3& p = layout.Positions[i];
        const glm::vec3& n = layout.Normals[i];
        const glm::vec4& c = layout.Colors[i];
        // The two zeros fill the uv slot, which the layout has no data for; without them the
        // 12-float stride would break.
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, 0.0f, 0.0f});
    }
    std::vector<std::uint32_t> indices;
    entry.SubMeshes.clear();
    for (const auto& triangles : layout.SubMeshes) {
        // Recorded before the append, so the size so far is the start: sub-meshes of 6 and 9
        // indices give {0, 6} and {6, 9}.
        entry.SubMeshes.push_back({static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(triangles.size())});
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }

    GlMeshCache::UploadInterleaved(entry.Vao, entry.Vbo, entry.Ebo, data, indices);
    entry.Version = mesh->Version();
    entry.Source = mesh;
    entry.VertexColors = layout.VertexColors;
    entry.FlatNormals = layout.Flat;
    entry.Closed = layout.Closed;
    return entry;
}

void GlMeshCache::Collect() {
    std::erase_if(layouts_, [](const auto& kept) { return kept.second.Source.expired(); });
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.Source.expired()) {
            // Entry has no destructor that frees its GL objects, so they go before the erase. Any
            // reference Get returned for this entry ends here.
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine
