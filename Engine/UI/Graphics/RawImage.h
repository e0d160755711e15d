#pragma once
#include <memory>

#include "Engine/UI/Graphics/Graphic.h"

namespace Engine::UI {

// A texture drawn over the rectangle through a UV rectangle (for backgrounds cropped to
// cover, render targets, generated pictures).
class RawImage final : public Graphic {
public:
    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture> texture);
    const Rect& UvRect() const { return uvRect_; }
    void SetUvRect(const Rect& uvRect);

    std::shared_ptr<const Texture> MainTexture() const override;
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexHelper& vertexHelper) override;

private:
    std::shared_ptr<const Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace Engine::UI
