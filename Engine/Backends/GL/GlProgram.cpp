/*
 * Compiles a vertex and a fragment stage, links them into one GL program and deletes it at the
 * end. The constructor either leaves a program that linked or throws with the shader's name and
 * the driver's log, so the other methods have no failed state to check.
 */
#include "Engine/Backends/GL/GlProgram.h"

#include <vector>

#include <epoxy/gl.h>

#include "Engine/Core/Errors.h"

namespace Engine {
namespace {

GLuint CompileStage(GLenum stage, const char* source, const std::string& name) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A driver may report a log length of 0; one zeroed char then still gives log.data() an
        // empty, terminated string for the message.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw InvalidOperationError("Shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                    ") does not compile: " + log.data());
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, std::string name) : name_(std::move(name)) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name_);
    GLuint fs = 0;
    try {
        fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name_);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the vertex stage, already
        // compiled, has to be deleted here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Detached, the stages are freed now: the linked program keeps what it runs.
    glDetachShader(program_, vs);
    glDetachShader(program_, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        // No destructor follows this throw either; the program is deleted by hand, once its log
        // has been read.
        glDeleteProgram(program_);
        program_ = 0;
        throw InvalidOperationError("Shader '" + name_ + "' does not link: " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

int GlProgram::Location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }

void GlProgram::Use() const { glUseProgram(program_); }

} // namespace Engine
