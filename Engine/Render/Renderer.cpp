/*
 * Keeps the lists of enabled renderers, gives each one a handle, and resolves the material values
 * it draws with. OnEnable and OnDisable lead to Register and Unregister, which maintain a global
 * list, a list per kind and the handle table together. Setters that alter the look go through
 * MarkRenderChanged, which queues the handle until TakeChangedHandles drains the queue. The lists
 * hold raw pointers, so a renderer has to leave them before it is destroyed.
 */
#include "Engine/Render/Renderer.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

std::vector<Renderer*>& KindRegistry(RendererKind kind) {
    static std::vector<Renderer*> meshes;
    static std::vector<Renderer*> lines;
    static std::vector<Renderer*> sprites;
    switch (kind) {
    case RendererKind::Mesh: return meshes;
    case RendererKind::Line: return lines;
    case RendererKind::Sprite: return sprites;
    }
    // Reached only for a value outside the enum.
    return meshes;
}

// Slots and Queued run in parallel, indexed by handle, and never shrink, so a handle stays a valid
// index after it is freed. Free holds handles for reuse, last freed first. Queued[h] is true
// exactly while h sits in Changed, which keeps the queue free of duplicates without searching it.
struct HandleTable {
    std::vector<Renderer*> Slots;
    std::vector<int> Free;
    std::vector<int> Changed;
    std::vector<bool> Queued;

    void Queue(int handle) {
        const auto index = static_cast<std::size_t>(handle);
        if (Queued[index]) return;
        Queued[index] = true;
        Changed.push_back(handle);
    }
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

} // namespace

Renderer::Renderer(RendererKind kind) : kind_(kind) {}
// Covers a renderer destroyed while still registered; after a normal disable this finds
// registryIndex_ at -1 and does nothing.
Renderer::~Renderer() { Unregister(); }

// The version moves even while disabled, when there is no handle to queue. Changes made in that
// time reach the backend through the queueing in Register.
void Renderer::MarkRenderChanged() {
    ++renderVersion_;
    if (handle_ >= 0) Table().Queue(handle_);
}

void Renderer::SetForceRenderingOff(bool off) {
    if (forceRenderingOff_ == off) return;
    forceRenderingOff_ = off;
    MarkRenderChanged();
}

void Renderer::SetShadowCasting(ShadowCastingMode mode) {
    if (shadowCasting_ == mode) return;
    shadowCasting_ = mode;
    MarkRenderChanged();
}

void Renderer::SetReceiveShadows(bool receive) {
    if (receiveShadows_ == receive) return;
    receiveShadows_ = receive;
    MarkRenderChanged();
}

void Renderer::SetStatic(bool isStatic) {
    if (static_ == isStatic) return;
    static_ = isStatic;
    MarkRenderChanged();
}

std::shared_ptr<Material> Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    // The new material is shared, so a later GetMaterial must copy it rather than hand it out for
    // editing.
    ownsInstance_ = false;
    MarkRenderChanged();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsInstance_ = false;
    MarkRenderChanged();
}

// Copies slot 0 once and returns the same copy until a shared material is set again. A missing or
// null slot 0 is filled with a copy of the default lit material.
std::shared_ptr<Material> Renderer::GetMaterial() {
    if (ownsInstance_ && !materials_.empty()) return materials_.front();
    const std::shared_ptr<Material>& source = materials_.empty() || !materials_.front() ? Material::DefaultLit()
                                                                                        : materials_.front();
    auto instance = source->Copy(source->Name() + " (Instance)");
    SetSharedMaterial(instance);
    // Has to follow SetSharedMaterial, which clears the flag; the other way round, each call would
    // make another copy.
    ownsInstance_ = true;
    return instance;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    if (block_ == block) return;
    block_ = block;
    MarkRenderChanged();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0) {
        Log::Error("Renderer " + Describe() + ": property block slot " + std::to_string(slot) + " is negative");
        return;
    }
    // Grows the list with empty blocks up to the slot: setting slot 2 on an empty list leaves
    // three entries, the first two overriding nothing.
    if (static_cast<std::size_t>(slot) >= slotBlocks_.size()) slotBlocks_.resize(static_cast<std::size_t>(slot) + 1);
    if (slotBlocks_[static_cast<std::size_t>(slot)] == block) return;
    slotBlocks_[static_cast<std::size_t>(slot)] = block;
    MarkRenderChanged();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int slot) const {
    block.Clear();
    if (slot >= 0 && static_cast<std::size_t>(slot) < slotBlocks_.size()) block = slotBlocks_[static_cast<std::size_t>(slot)];
}

bool Renderer::HasPropertyBlock() const {
    if (!block_.IsEmpty()) return true;
    for (const auto& block : slotBlocks_) {
        if (!block.IsEmpty()) return true;
    }
    return false;
}

void Renderer::ClearPropertyBlocks() {
    if (!HasPropertyBlock()) return;
    block_.Clear();
    slotBlocks_.clear();
    MarkRenderChanged();
}

// Returns a reference, so the null case needs a static object to refer to. With two materials,
// slot 5 yields index 1. The reference lasts only until the material list is changed.
const std::shared_ptr<Material>& Renderer::SlotMaterial(int slot) const {
    static const std::shared_ptr<Material> none;
    if (slot < 0 || materials_.empty()) return none;
    // Extra sub-meshes reuse the last material.
    return materials_[std::min(static_cast<std::size_t>(slot), materials_.size() - 1)];
}

// The first block or material that has the name wins. A negative slot skips the slot block and the
// material, but the renderer-wide block still applies.
glm::vec4 Renderer::EffectiveColor(int slot, std::string_view name, const glm::vec4& fallback) const {
    if (slot >= 0 && static_cast<std::size_t>(slot) < slotBlocks_.size()) {
        if (auto value = slotBlocks_[static_cast<std::size_t>(slot)].FindColor(name)) return *value;
    }
    if (auto value = block_.FindColor(name)) return *value;
    if (const auto& material = SlotMaterial(slot)) {
        if (auto value = material->FindColor(name)) return *value;
    }
    return fallback;
}

float Renderer::EffectiveFloat(int slot, std::string_view name, float fallback) const {
    if (slot >= 0 && static_cast<std::size_t>(slot) < slotBlocks_.size()) {
        if (auto value = slotBlocks_[static_cast<std::size_t>(slot)].FindFloat(name)) return *value;
    }
    if (auto value = block_.FindFloat(name)) return *value;
    if (const auto& material = SlotMaterial(slot)) {
        if (auto value = material->FindFloat(name)) return *value;
    }
    return fallback;
}

// Precedence goes by source before name: "_Color" in the slot's block beats "_BaseColor" in the
// renderer-wide block. The material is asked for "_Color" only when it has that property and lacks
// "_BaseColor".
glm::vec4 Renderer::EffectiveMainColor(int slot) const {
    const auto& material = SlotMaterial(slot);
    const char* name = "_BaseColor";
    if (material && !material->HasProperty("_BaseColor") && material->HasProperty("_Color")) name = "_Color";
    // An override under the other name still counts: content may use either.
    if (slot >= 0 && static_cast<std::size_t>(slot) < slotBlocks_.size()) {
        const auto& slotBlock = slotBlocks_[static_cast<std::size_t>(slot)];
        if (auto value = slotBlock.FindColor("_BaseColor")) return *value;
        if (auto value = slotBlock.FindColor("_Color")) return *value;
    }
    if (auto value = block_.FindColor("_BaseColor")) return *value;
    if (auto value = block_.FindColor("_Color")) return *value;
    if (material) {
        if (auto value = material->FindColor(name)) return *value;
    }
    return glm::vec4(1.0f);
}

bool Renderer::IsDrawn() const { return !forceRenderingOff_ && IsActiveAndEnabled(); }

// Enabling or disabling a renderer edits these lists in place, so a loop over one must not do
// either.
const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Registry(); }
const std::vector<Renderer*>& Renderer::ActiveRenderers(RendererKind kind) { return KindRegistry(kind); }
const std::vector<Renderer*>& Renderer::Handles() { return Table().Slots; }

std::vector<int> Renderer::TakeChangedHandles() {
    auto& table = Table();
    std::vector<int> changed;
    changed.swap(table.Changed);
    // Clearing the flags lets these handles be queued again; a flag left set would silence that
    // handle for good.
    for (int handle : changed) table.Queued[static_cast<std::size_t>(handle)] = false;
    return changed;
}

void Renderer::OnEnable() { Register(); }
void Renderer::OnDisable() { Unregister(); }

void Renderer::Register() {
    if (registryIndex_ >= 0) return;
    auto& list = Registry();
    registryIndex_ = static_cast<std::ptrdiff_t>(list.size());
    list.push_back(this);
    auto& kindList = KindRegistry(kind_);
    kindIndex_ = static_cast<std::ptrdiff_t>(kindList.size());
    kindList.push_back(this);

    auto& table = Table();
    if (table.Free.empty()) {
        handle_ = static_cast<int>(table.Slots.size());
        table.Slots.push_back(this);
        table.Queued.push_back(false);
    } else {
        // A reused handle may still be queued from its previous owner's removal. It is then
        // reported once, and the reader finds the new renderer in the slot.
        handle_ = table.Free.back();
        table.Free.pop_back();
        table.Slots[static_cast<std::size_t>(handle_)] = this;
    }
    // Comes after the handle is assigned, since without one nothing would be queued.
    MarkRenderChanged();
}

// Removes in constant time by moving the last entry into the gap and correcting its stored index.
// Removing A from A, B, C leaves C, B with C at index 0. When this renderer is itself the last
// entry, the correction writes to its own index, so resetting to -1 must come afterwards.
void Renderer::Unregister() {
    if (registryIndex_ < 0) return;
    auto& list = Registry();
    const auto index = static_cast<std::size_t>(registryIndex_);
    list[index] = list.back();
    list[index]->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = -1;
    auto& kindList = KindRegistry(kind_);
    const auto kindIndex = static_cast<std::size_t>(kindIndex_);
    kindList[kindIndex] = kindList.back();
    kindList[kindIndex]->kindIndex_ = kindIndex_;
    kindList.pop_back();
    kindIndex_ = -1;

    auto& table = Table();
    // Queued while the handle is still known, so the backend learns that the slot was emptied. The
    // version is then raised directly, because MarkRenderChanged would find no handle.
    table.Queue(handle_);
    table.Slots[static_cast<std::size_t>(handle_)] = nullptr;
    table.Free.push_back(handle_);
    handle_ = -1;
    ++renderVersion_;
}

} // namespace Engine
