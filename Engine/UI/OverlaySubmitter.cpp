/*
 * Replays a UI draw list on the renderer's 2D overlay, keeping one overlay copy per source texture
 * id. A submit first drops copies whose source has expired, then converts the vertices, then
 * resolves a texture and issues a draw for each command that has indices. The destructor still
 * calls the overlay for every copy left in the map, so the overlay must outlive this object unless
 * Abandon ran first.
 */
#include "Engine/UI/OverlaySubmitter.h"

#include <span>

namespace Engine::UI {

OverlaySubmitter::OverlaySubmitter(IOverlay2D& overlay) : overlay_(overlay) {}

OverlaySubmitter::~OverlaySubmitter() {
    for (const auto& [id, uploaded] : textures_) overlay_.DestroyTexture(uploaded.Id);
}

OverlayTexture OverlaySubmitter::Resolve(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture == Texture::White()) return OverlayWhiteTexture;
    Uploaded& slot = textures_[texture->Id()];
    const std::span<const std::uint8_t> pixels(texture->Pixels());
    // A copy is updated in place while its size stays the same. Growing from 256x256 to 512x512
    // destroys it and resets the id, which sends the next branch to CreateTexture.
    if (slot.Id != OverlayWhiteTexture && (slot.Width != texture->Width() || slot.Height != texture->Height())) {
        overlay_.DestroyTexture(slot.Id);
        slot.Id = OverlayWhiteTexture;
    }
    if (slot.Id == OverlayWhiteTexture) {
        slot.Id = overlay_.CreateTexture(texture->Width(), texture->Height(), pixels);
    } else if (slot.Version != texture->Version()) {
        overlay_.UpdateTexture(slot.Id, 0, 0, texture->Width(), texture->Height(), pixels);
    }
    slot.Version = texture->Version();
    slot.Width = texture->Width();
    slot.Height = texture->Height();
    slot.Source = texture;
    return slot.Id;
}

void OverlaySubmitter::CollectGarbage() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.Source.expired()) {
            overlay_.DestroyTexture(it->second.Id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void OverlaySubmitter::Submit(const DrawList& list) {
    // Runs before the empty check so that expired textures are released even when nothing is
    // drawn.
    CollectGarbage();
    if (list.Commands.empty()) return;
    // Converted once for the whole list, because every command's indices point into this one
    // array.
    vertices_.resize(list.Vertices.size());
    for (std::size_t i = 0; i < list.Vertices.size(); ++i) {
        const DrawVertex& v = list.Vertices[i];
        vertices_[i] = {v.Position, v.Uv, glm::vec4(v.Tint.r, v.Tint.g, v.Tint.b, v.Tint.a)};
    }
    for (const DrawCommand& command : list.Commands) {
        if (command.IndexCount == 0) continue;
        const OverlayTexture texture = Resolve(command.TextureRef);
        const std::span<const std::uint32_t> indices(list.Indices.data() + command.FirstIndex, command.IndexCount);
        std::optional<Rect> clip;
        if (command.HasClip) clip = command.Clip;
        overlay_.DrawTriangles(vertices_, indices, texture, clip);
    }
}

} // namespace Engine::UI
