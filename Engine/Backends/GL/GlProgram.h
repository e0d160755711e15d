#pragma once
#ifndef GARDEN_BACKEND_GL
#error "Engine/Backends/GL is for the app and the tests that link garden_backend_gl"
#endif
#include <string>

namespace Engine {

// A linked GLSL program. Throws InvalidOperationError with the driver's log when a
// stage does not compile or the program does not link. Needs a current GL context.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource, std::string name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned int Id() const { return program_; }
    // -1 when the program has no such active uniform.
    int Location(const char* uniform) const;
    void Use() const;
    const std::string& Name() const { return name_; }

private:
    unsigned int program_ = 0;
    std::string name_;
};

} // namespace Engine
