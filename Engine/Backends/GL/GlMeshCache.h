#pragma once
#ifndef GARDEN_BACKEND_GL
#error "Engine/Backends/GL is for the app and the tests that link garden_backend_gl"
#endif
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Backends/GL/GlMeshLayout.h"

namespace Engine {

class Mesh;

// GPU copies of meshes, uploaded on first use and again when a mesh's version moves.
// Entries of meshes nobody holds any more are dropped by Collect().
class GlMeshCache {
public:
    struct SubMesh {
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
    };
    struct Entry {
        unsigned int Vao = 0;
        unsigned int Vbo = 0;
        unsigned int Ebo = 0;
        std::uint64_t Version = 0;
        std::weak_ptr<const Mesh> Source;
        std::vector<SubMesh> SubMeshes;
        // Whether any vertex has a colour of its own (the shaders skip the attribute if not).
        bool VertexColors = false;
        // Uploaded as a flat layout: each triangle's normal on its first vertex (GlMeshLayout).
        bool FlatNormals = false;
        // Closes around a solid (GlMeshLayout::Closed).
        bool Closed = false;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded mesh (its VAO bound afterwards is up to the caller).
    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    // The mesh as the GPU takes it, kept while the mesh lives and keeps its version.
    const GlMeshLayout& Layout(const std::shared_ptr<const Mesh>& mesh);
    void Collect();
    std::size_t Size() const { return entries_.size(); }

    // Uploads interleaved vertices (position, normal, colour, uv: 12 floats) and indices
    // into the buffers, making them on first use, and sets the VAO's attribute layout.
    static void UploadInterleaved(unsigned int& vao, unsigned int& vbo, unsigned int& ebo,
                                  const std::vector<float>& data, const std::vector<std::uint32_t>& indices);

private:
    static void Release(Entry& entry);
    struct KeptLayout {
        std::uint64_t Version = 0;
        std::weak_ptr<const Mesh> Source;
        GlMeshLayout Layout;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<std::uint64_t, KeptLayout> layouts_;
};

} // namespace Engine
