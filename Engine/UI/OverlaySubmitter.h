#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Render/IOverlay2D.h"
#include "Engine/UI/DrawList.h"

namespace Engine::UI {

// Hands the UI's draw list to the renderer's 2D layer: uploads each texture the first
// time it is drawn and again whenever it changed (the glyph atlas grows), and frees the
// layer's copy once the texture is gone.
class OverlaySubmitter {
public:
    explicit OverlaySubmitter(IOverlay2D& overlay);
    ~OverlaySubmitter();
    OverlaySubmitter(const OverlaySubmitter&) = delete;
    OverlaySubmitter& operator=(const OverlaySubmitter&) = delete;

    void Submit(const DrawList& list);
    // Forgets the uploaded textures without touching the overlay (it is being torn down).
    void Abandon() { textures_.clear(); }
    IOverlay2D& Overlay() const { return overlay_; }
    std::size_t UploadedTextureCount() const { return textures_.size(); }

private:
    struct Uploaded {
        OverlayTexture Id = OverlayWhiteTexture;
        std::uint64_t Version = 0;
        int Width = 0;
        int Height = 0;
        std::weak_ptr<const Texture> Source;
    };
    OverlayTexture Resolve(const std::shared_ptr<const Texture>& texture);
    void CollectGarbage();

    IOverlay2D& overlay_;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    std::vector<OverlayVertex> vertices_;
};

} // namespace Engine::UI
