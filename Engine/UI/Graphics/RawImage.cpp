/*
 * Draws one quad over the pixel-adjusted rectangle, with the UV rectangle choosing which part of
 * the texture it shows.
 */
#include "Engine/UI/Graphics/RawImage.h"

namespace Engine::UI {

void RawImage::SetTexture(std::shared_ptr<const Texture> texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& uvRect) {
    if (uvRect_ == uvRect) return;
    uvRect_ = uvRect;
    SetVerticesDirty();
}

std::shared_ptr<const Texture> RawImage::MainTexture() const { return texture_ ? texture_ : Texture::White(); }

void RawImage::SetNativeSize() {
    if (!texture_) return;
    RectTransform& rect = GetRectTransform();
    // Merging the anchors makes the size delta the full size, independent of the parent.
    rect.SetAnchorMax(rect.AnchorMin());
    // A 200x100 texture with a UV rectangle 0.5 wide and 1 high gives 100x100.
    rect.SetSizeDelta({static_cast<float>(texture_->Width()) * uvRect_.Width,
                       static_cast<float>(texture_->Height()) * uvRect_.Height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = GetPixelAdjustedRect();
    vh.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), VertexColor(), uvRect_.XMin(), uvRect_.YMin(), uvRect_.XMax(),
               uvRect_.YMax());
}

} // namespace Engine::UI
