#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Engine/Render/IOverlay2D.h"

namespace Engine {

class Host;

struct OverlayTextureData {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // RGBA8, bottom row first
    std::uint64_t Version = 1;        // changes with every update
    OverlayTextureFilter Filter = OverlayTextureFilter::Bilinear;
};

// One draw call as it was made, in order.
struct OverlayDrawItem {
    OverlayTexture Texture = OverlayWhiteTexture;
    std::optional<Rect> Clip;
    std::uint32_t FirstIndex = 0; // into Indices()
    std::uint32_t IndexCount = 0;
    // For quads: the rectangle, UV rectangle and colour asked for.
    bool IsQuad = false;
    Rect Area;
    Rect UvRect;
    glm::vec4 Color{1.0f};
};

// The 2D layer's data: textures kept in memory and the draw list of the current frame.
// Headless runs and tests read the list; the desktop renderer draws it.
class Overlay2D final : public IOverlay2D {
public:
    // Provides one overlay (as Overlay2D and IOverlay2D) on the host and empties its
    // draw list at the start of every frame. Returns the existing one if already there.
    static Overlay2D& Install(Host& host);

    OverlayTexture CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) override;
    void UpdateTexture(OverlayTexture texture, int x, int y, int width, int height,
                       std::span<const std::uint8_t> rgba) override;
    void DestroyTexture(OverlayTexture texture) override;
    void SetTextureFilter(OverlayTexture texture, OverlayTextureFilter filter) override;
    glm::ivec2 TextureSize(OverlayTexture texture) const override;

    void DrawQuad(const Rect& rect, const Rect& uvRect, OverlayTexture texture, const glm::vec4& color,
                  const std::optional<Rect>& clipRect = std::nullopt) override;
    void DrawTriangles(std::span<const OverlayVertex> vertices, std::span<const std::uint32_t> indices,
                       OverlayTexture texture, const std::optional<Rect>& clipRect = std::nullopt) override;

    // --- read by tests and the renderer ---
    const std::vector<OverlayDrawItem>& Items() const { return items_; }
    const std::vector<OverlayVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    // Null for an unknown texture (and for the white one, which has no data).
    const OverlayTextureData* FindTexture(OverlayTexture texture) const;
    const std::map<OverlayTexture, OverlayTextureData>& Textures() const { return textures_; }
    // Empties the draw list (textures stay).
    void Clear();

private:
    bool Knows(OverlayTexture texture) const { return texture == OverlayWhiteTexture || textures_.count(texture) > 0; }
    void ReportUnknown(OverlayTexture texture);

    std::map<OverlayTexture, OverlayTextureData> textures_;
    OverlayTexture nextTexture_ = 1;
    std::vector<OverlayDrawItem> items_;
    std::vector<OverlayVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::set<OverlayTexture> reported_;
};

} // namespace Engine
