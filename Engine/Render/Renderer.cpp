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

} // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() { Unregister(); }

std::shared_ptr<Material> Renderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    ownsInstance_ = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsInstance_ = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (ownsInstance_ && !materials_.empty()) return materials_.front();
    const std::shared_ptr<Material>& source = materials_.empty() || !materials_.front() ? Material::DefaultLit()
                                                                                        : materials_.front();
    auto instance = source->Copy(source->Name() + " (Instance)");
    SetSharedMaterial(instance);
    ownsInstance_ = true;
    return instance;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0) {
        Log::Error("Renderer " + Describe() + ": property block slot " + std::to_string(slot) + " is negative");
        return;
    }
    if (static_cast<std::size_t>(slot) >= slotBlocks_.size()) slotBlocks_.resize(static_cast<std::size_t>(slot) + 1);
    slotBlocks_[static_cast<std::size_t>(slot)] = block;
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
    block_.Clear();
    slotBlocks_.clear();
}

const std::shared_ptr<Material>& Renderer::SlotMaterial(int slot) const {
    static const std::shared_ptr<Material> none;
    if (slot < 0 || materials_.empty()) return none;
    // Extra sub-meshes reuse the last material.
    return materials_[std::min(static_cast<std::size_t>(slot), materials_.size() - 1)];
}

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

const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Registry(); }

void Renderer::OnEnable() { Register(); }
void Renderer::OnDisable() { Unregister(); }

void Renderer::Register() {
    if (registryIndex_ >= 0) return;
    auto& list = Registry();
    registryIndex_ = static_cast<std::ptrdiff_t>(list.size());
    list.push_back(this);
}

void Renderer::Unregister() {
    if (registryIndex_ < 0) return;
    auto& list = Registry();
    const auto index = static_cast<std::size_t>(registryIndex_);
    list[index] = list.back();
    list[index]->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = -1;
}

} // namespace Engine
