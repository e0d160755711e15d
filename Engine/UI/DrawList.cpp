/*
 * Collects the UI's triangles into one shared vertex and index buffer, with a command for each run
 * that has the same texture and clip. Indices arrive relative to their own vertices and are
 * shifted to the shared buffer as they are stored.
 */
#include "Engine/UI/DrawList.h"

namespace Engine::UI {

void DrawList::Clear() {
    Vertices.clear();
    Indices.clear();
    Commands.clear();
}

void DrawList::Add(const std::shared_ptr<const Texture>& texture, const DrawVertex* vertices, std::size_t vertexCount,
                   const std::uint32_t* indices, std::size_t indexCount, const Rect* clip) {
    if (vertexCount == 0 || indexCount == 0) return;
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), vertices, vertices + vertexCount);
    // Only the last command can take more triangles, because joining an earlier one would change
    // the back-to-front order.
    const bool hasClip = clip != nullptr;
    const bool merge = !Commands.empty() && Commands.back().TextureRef == texture && Commands.back().HasClip == hasClip &&
                       (!hasClip || Commands.back().Clip == *clip);
    if (!merge) {
        DrawCommand command;
        command.TextureRef = texture;
        command.HasClip = hasClip;
        if (hasClip) command.Clip = *clip;
        command.FirstIndex = static_cast<std::uint32_t>(Indices.size());
        Commands.push_back(std::move(command));
    }
    const std::size_t start = Indices.size();
    Indices.resize(start + indexCount);
    std::uint32_t* out = Indices.data() + start;
    // With 4 vertices already stored, an incoming index 2 becomes 6.
    for (std::size_t i = 0; i < indexCount; ++i) out[i] = base + indices[i];
    Commands.back().IndexCount += static_cast<std::uint32_t>(indexCount);
}

void DrawList::Append(const DrawList& other) {
    const auto vertexBase = static_cast<std::uint32_t>(Vertices.size());
    const auto indexBase = static_cast<std::uint32_t>(Indices.size());
    Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
    for (std::uint32_t index : other.Indices) Indices.push_back(vertexBase + index);
    // Commands are copied without merging, and FirstIndex moves past the indices held before: 0
    // becomes 12 if there were 12.
    for (DrawCommand command : other.Commands) {
        command.FirstIndex += indexBase;
        Commands.push_back(std::move(command));
    }
}

} // namespace Engine::UI
