#pragma once
#include <cstdint>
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
// What draws a renderer; lets a backend sort renderers without asking each for its class.
enum class RendererKind { Mesh, Line, Sprite };

// Something drawn: material slots, property overrides and draw switches. It is drawn
// while it is enabled, its object is active and ForceRenderingOff is false.
//
// The drawing backend is told rather than asking: each enabled renderer holds a handle (a
// slot that stays its own while it is enabled), and a renderer whose drawing changes
// (enabled, disabled, materials, overrides, switches, mesh) queues its handle once until
// the backend takes the changed handles. Transforms are not queued: the backend compares
// Transform::WorldVersion for what moves.
class Renderer : public Component {
public:
    explicit Renderer(RendererKind kind);
    ~Renderer() override;

    RendererKind Kind() const { return kind_; }

    // Slot 0, or null when there are no slots.
    std::shared_ptr<Material> SharedMaterial() const;
    // Replaces slot 0 (adds it when there are none).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of slot 0, made on first use and named "<name> (Instance)".
    std::shared_ptr<Material> GetMaterial();

    bool ForceRenderingOff() const { return forceRenderingOff_; }
    void SetForceRenderingOff(bool off);
    ShadowCastingMode ShadowCasting() const { return shadowCasting_; }
    void SetShadowCasting(ShadowCastingMode mode);
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive);
    // Static renderers do not move: the backend may merge them with others of the same
    // look into one draw (and re-merges when one changes or moves after all).
    bool IsStatic() const { return static_; }
    void SetStatic(bool isStatic);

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
    // particular order.
    static const std::vector<Renderer*>& ActiveRenderers();
    // The enabled renderers of one kind, in no particular order.
    static const std::vector<Renderer*>& ActiveRenderers(RendererKind kind);

    // This renderer's slot in Handles() while enabled, else -1.
    int Handle() const { return handle_; }
    // Moves with every queued change; lets a backend's cache tell an old look from a new one.
    std::uint64_t RenderVersion() const { return renderVersion_; }
    // Enabled renderers by handle; a free slot holds null.
    static const std::vector<Renderer*>& Handles();
    // The handles queued since the last call, each once (a freed one reads null in
    // Handles(), or another renderer when it was reused), then clears the queue.
    static std::vector<int> TakeChangedHandles();

protected:
    void OnEnable() override;
    void OnDisable() override;
    const std::shared_ptr<Material>& SlotMaterial(int slot) const;
    // Queues this renderer's handle (no-op while disabled) and moves its version.
    void MarkRenderChanged();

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
    std::ptrdiff_t kindIndex_ = -1;
    RendererKind kind_;
    bool static_ = false;
    int handle_ = -1;
    std::uint64_t renderVersion_ = 1;
};

} // namespace Engine
