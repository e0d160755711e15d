/*
 * Feeds per-instance values to the shaders, either from a buffer or as constants. Upload copies
 * the CPU list to the GPU, and Point then aims the bound vertex array at a run within it;
 * SetConstant serves draws without instance arrays.
 */
#include "Engine/Backends/GL/GlInstances.h"

#include <cstdint>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace Engine {
namespace {

// A matrix takes one location per column, so the model fills 4 to 7 and the normal matrix 8 to 10.
// The shaders must declare the same numbers.
constexpr GLuint ModelAt = 4;
constexpr GLuint NormalAt = 8;
constexpr GLuint BaseAt = 11;
constexpr GLuint EmissionAt = 12;

void Attribute(GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset)));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

} // namespace

GlInstanceBuffer::GlInstanceBuffer() { glGenBuffers(1, &vbo_); }
GlInstanceBuffer::~GlInstanceBuffer() { glDeleteBuffers(1, &vbo_); }

void GlInstanceBuffer::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage each time, so a frame still being drawn keeps its own.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(GlInstance)),
                 data_.empty() ? nullptr : data_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The starting instance is built into the offsets: at 128 bytes each, first = 3 begins 384 bytes
// in.
void GlInstanceBuffer::Point(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t at = first * sizeof(GlInstance);
    for (GLuint column = 0; column < 4; ++column)
        Attribute(ModelAt + column, 4, at + offsetof(GlInstance, Model) + column * sizeof(glm::vec4));
    for (GLuint column = 0; column < 3; ++column)
        Attribute(NormalAt + column, 3, at + offsetof(GlInstance, Normal) + column * sizeof(glm::vec3));
    Attribute(BaseAt, 4, at + offsetof(GlInstance, Base));
    Attribute(EmissionAt, 3, at + offsetof(GlInstance, Emission));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// These values apply only while the bound vertex array has those attributes disabled.
void GlInstanceBuffer::SetConstant(const GlInstance& instance) {
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4fv(ModelAt + column, glm::value_ptr(instance.Model[static_cast<int>(column)]));
    for (GLuint column = 0; column < 3; ++column) glVertexAttrib3fv(NormalAt + column, glm::value_ptr(instance.Normal[column]));
    glVertexAttrib4fv(BaseAt, glm::value_ptr(instance.Base));
    glVertexAttrib3fv(EmissionAt, glm::value_ptr(instance.Emission));
}

} // namespace Engine
