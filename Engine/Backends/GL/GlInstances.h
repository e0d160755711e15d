#pragma once
#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// What the lit and shadow programs take per drawn instance, as vertex attributes 4 to 12:
// the model matrix, the normal matrix's columns, the linear base colour and emission.
struct GlInstance {
    glm::mat4 Model{1.0f};
    glm::vec3 Normal[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec4 Base{1.0f};
    glm::vec3 Emission{0.0f};
};
static_assert(sizeof(GlInstance) == 32 * sizeof(float), "instances are uploaded as they are laid out here");

// One pass's instances, filled on the CPU and uploaded once, so renderers sharing a mesh
// are one instanced draw: the software rasteriser pays dearly for every draw call.
// Needs the GL context for its whole life.
class GlInstanceBuffer {
public:
    GlInstanceBuffer();
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    // Kept between frames so a frame does not allocate.
    std::vector<GlInstance>& Data() { return data_; }
    void Upload();
    // With a mesh's VAO bound: its instance attributes read from instance `first` on.
    void Point(std::size_t first) const;
    // For a draw without instance attributes (merged scenery): the same values as constants.
    static void SetConstant(const GlInstance& instance);

private:
    unsigned int vbo_ = 0;
    std::vector<GlInstance> data_;
};

} // namespace Engine
