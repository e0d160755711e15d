/*
 * Decides whether two colliders may touch, going from the most specific rule to the most general.
 * ShouldCollide first rejects a collider paired with itself and pairs ignored by code, then
 * applies the per-collider layer overrides, and consults the layer matrix only if neither collider
 * has an opinion. The matrix is kept symmetric and pair keys are ordered, so the answer does not
 * depend on argument order.
 */
#include "Engine/Physics/CollisionFilter.h"
#include "Engine/Core/Maths.h"

#include <iterator>

#include "Engine/Core/Log.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"

namespace Engine {

namespace {
bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::Count; }

// +1 include, -1 exclude, 0 no opinion of `self` about touching `otherLayer`.
int Verdict(const Collider& self, int otherLayer) {
    // Exclusion is tested first, so a layer present in both masks counts as excluded.
    if (LayerMask::Contains(self.ExcludeLayers(), otherLayer)) return -1;
    if (LayerMask::Contains(self.IncludeLayers(), otherLayer)) return 1;
    return 0;
}
} // namespace

// With all bits set, every layer pair collides until told otherwise.
CollisionFilter::CollisionFilter() { matrix_.fill(0xFFFFFFFFu); }

void CollisionFilter::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics.IgnoreLayerCollision: layer out of range (" + std::to_string(layerA) + ", " +
                   std::to_string(layerB) + ")");
        return;
    }
    // Both rows change together, because ShouldCollide reads only one of them. Ignoring layers 3
    // and 5 clears bit 5 in row 3 and bit 3 in row 5.
    const std::uint32_t bitB = 1u << layerB, bitA = 1u << layerA;
    if (ignore) {
        matrix_[Math::Slot(layerA)] &= ~bitB;
        matrix_[Math::Slot(layerB)] &= ~bitA;
    } else {
        matrix_[Math::Slot(layerA)] |= bitB;
        matrix_[Math::Slot(layerB)] |= bitA;
    }
}

bool CollisionFilter::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (matrix_[Math::Slot(layerA)] & (1u << layerB)) == 0;
}

void CollisionFilter::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    // Key puts the smaller id first, so (7, 3) and (3, 7) name the same entry.
    const auto key = Key(a.InstanceId(), b.InstanceId());
    if (ignore) {
        ignored_.insert(key);
    } else {
        ignored_.erase(key);
    }
}

bool CollisionFilter::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignored_.count(Key(a.InstanceId(), b.InstanceId())) != 0;
}

void CollisionFilter::Forget(std::uint64_t colliderId) {
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        // Erasing invalidates the current iterator, so the loop continues from the one erase
        // returns.
        it = (it->first == colliderId || it->second == colliderId) ? ignored_.erase(it) : std::next(it);
    }
}

bool CollisionFilter::ShouldCollide(const Collider& a, const Collider& b) const {
    if (&a == &b) return false;
    if (!ignored_.empty() && GetIgnoreCollision(a, b)) return false;
    const int la = a.GetGameObject().Layer();
    const int lb = b.GetGameObject().Layer();
    const int va = Verdict(a, lb);
    const int vb = Verdict(b, la);
    if (va != 0 || vb != 0) {
        const int pa = a.LayerOverridePriority(), pb = b.LayerOverridePriority();
        int decided = 0;
        if (pa > pb) {
            // The lower priority counts only when the higher one has no opinion. If a has priority
            // 2 and includes while b has priority 0 and excludes, the pair collides.
            decided = va != 0 ? va : vb;
        } else if (pb > pa) {
            decided = vb != 0 ? vb : va;
        } else {
            // At least one verdict is non-zero here, so without an exclusion there must be an
            // inclusion.
            decided = (va < 0 || vb < 0) ? -1 : 1;
        }
        return decided > 0;
    }
    return ValidLayer(la) && ValidLayer(lb) && (matrix_[Math::Slot(la)] & (1u << lb)) != 0;
}

} // namespace Engine
