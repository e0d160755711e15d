#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "Engine/Render/Bounds.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialPropertyBlock.h"
#include "Engine/Scene/Component.h"

namespace Engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Something drawn: material slots, property overrides and draw switches. It is drawn
// while it is enabled, its object is active and ForceRenderingOff is false.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // Slot 0, or null when there are no slots.
    std::shared_ptr<Material> SharedMaterial() const;
    // Replaces slot 0 (adds it when there are none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of slot 0, made on first use and named "<name> (Instance)".
    std::shared_ptr<Material> GetMaterial();

    bool ForceRenderingOff() const { return forceRenderingOff_; }
    void SetForceRenderingOff(bool off) { forceRenderingOff_ = off; }
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCasting_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // Overrides for every slot. Setting copies the block; an empty block clears.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Overrides for one slot, taking precedence over the renderer-wide block.
    // A negative slot is logged and ignored.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
    // Copies the current overrides into block (cleared first).
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    void GetPropertyBlock(MaterialPropertyBlock& block, int slot) const;
    bool HasPropertyBlock() const;
    void ClearPropertyBlocks();

    // The value the shader sees for a slot: the slot's block, then the renderer's
    // block, then the slot's material, else fallback.
    glm::vec4 EffectiveColor(int slot, std::string_view name, const glm::vec4& fallback) const;
    float EffectiveFloat(int slot, std::string_view name, float fallback) const;
    // "_BaseColor", else "_Color", looked up as above (white without either).
    glm::vec4 EffectiveMainColor(int slot) const;

    // World-space box, valid for inactive objects too.
    virtual Bounds WorldBounds() const = 0;

    // Enabled, active in the hierarchy and not forced off.
    bool IsDrawn() const;

    // Renderers that are enabled on active objects (forced-off ones included), in no
    // particular order; the desktop renderer walks this list.
    static const std::vector<Renderer*>& ActiveRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    const std::shared_ptr<Material>& SlotMaterial(int slot) const;

private:
    void Register();
    void Unregister();

    std::vector<std::shared_ptr<Material>> materials_;
    bool ownsInstance_ = false;
    bool forceRenderingOff_ = false;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    MaterialPropertyBlock block_;
    std::vector<MaterialPropertyBlock> slotBlocks_;
    std::ptrdiff_t registryIndex_ = -1;
};

} // namespace Engine
