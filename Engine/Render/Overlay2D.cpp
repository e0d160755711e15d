/*
 * Keeps overlay textures in memory and records 2D draws as data for a renderer to read. A draw
 * call checks its input, drops what its clip rectangle hides, then appends vertices, indices and
 * one item. Items find their indices by position and indices point into the shared vertex list, so
 * the three vectors are filled and emptied together. The hook added by Install empties them at the
 * start of a frame, while textures stay until destroyed. Bad sizes, regions and indices throw, but
 * a draw with an unknown texture is logged and skipped.
 */
#include "Engine/Render/Overlay2D.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"

namespace Engine {
namespace {

// Callers rule out zero and negative sizes first, because a negative int would turn into a huge
// size_t here. A 2x3 image needs 24 bytes.
std::size_t ByteCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

// No clip hides nothing, while an empty clip hides everything.
bool ClippedAway(const Rect& area, const std::optional<Rect>& clip) {
    return clip && (clip->IsEmpty() || !clip->Overlaps(area));
}

} // namespace

Overlay2D& Overlay2D::Install(Host& host) {
    // Returning early also keeps a second call from adding another clear hook.
    if (auto* existing = host.Find<Overlay2D>()) return *existing;
    auto overlay = std::make_shared<Overlay2D>();
    host.Provide<Overlay2D>(overlay);
    host.Provide<IOverlay2D>(std::static_pointer_cast<IOverlay2D>(overlay));
    Overlay2D* raw = overlay.get();
    // The hook holds a plain pointer, so the overlay must live as long as the hook can run; the
    // shared pointers given to the host are what keep it alive.
    host.AddFrameHook(FramePhase::BeginFrame, [raw] { raw->Clear(); }, -1000);
    return *raw;
}

OverlayTexture Overlay2D::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        throw ArgumentError("Overlay2D::CreateTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
                            " is outside 1..16384");
    }
    const std::size_t bytes = ByteCount(width, height);
    // An empty span is allowed and asks for a texture filled with zero bytes.
    if (!rgba.empty() && rgba.size() != bytes) {
        throw ArgumentError("Overlay2D::CreateTexture: " + std::to_string(rgba.size()) + " bytes for " +
                            std::to_string(width) + "x" + std::to_string(height) + " RGBA (needs " +
                            std::to_string(bytes) + ")");
    }
    OverlayTextureData data;
    data.Width = width;
    data.Height = height;
    if (rgba.empty()) {
        data.Pixels.assign(bytes, 0);
    } else {
        data.Pixels.assign(rgba.begin(), rgba.end());
    }
    // Ids count upward and are not handed out again after DestroyTexture, so a stale id stays
    // unknown instead of naming a newer texture.
    const OverlayTexture id = nextTexture_++;
    textures_.emplace(id, std::move(data));
    return id;
}

void Overlay2D::UpdateTexture(OverlayTexture texture, int x, int y, int width, int height,
                              std::span<const std::uint8_t> rgba) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) {
        throw ArgumentError("Overlay2D::UpdateTexture: unknown texture " + std::to_string(texture));
    }
    OverlayTextureData& data = it->second;
    // Comparing against Width - width avoids the int overflow that x + width could cause. In a
    // texture 8 wide, a region 3 wide may start at x = 5 at most.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > data.Width - width || y > data.Height - height) {
        throw ArgumentError("Overlay2D::UpdateTexture: region " + std::to_string(x) + "," + std::to_string(y) + " " +
                            std::to_string(width) + "x" + std::to_string(height) + " is outside texture " +
                            std::to_string(texture) + " (" + std::to_string(data.Width) + "x" +
                            std::to_string(data.Height) + ")");
    }
    // Unlike in CreateTexture, an empty span is refused here, since a region of at least one pixel
    // needs bytes.
    if (rgba.size() != ByteCount(width, height)) {
        throw ArgumentError("Overlay2D::UpdateTexture: " + std::to_string(rgba.size()) + " bytes for a " +
                            std::to_string(width) + "x" + std::to_string(height) + " region");
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    for (int row = 0; row < height; ++row) {
        const auto* source = rgba.data() + static_cast<std::size_t>(row) * rowBytes;
        // Source rows are packed tightly, but target rows lie a full texture width apart, so each
        // row is copied by itself. With a texture 8 wide and a region at 2,1 the first row lands
        // at byte (1 * 8 + 2) * 4 = 40.
        auto* target = data.Pixels.data() + (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(data.Width) +
                                             static_cast<std::size_t>(x)) * 4u;
        std::copy(source, source + rowBytes, target);
    }
    // Bumped only after the copy, so a reader that remembers the version can tell its own copy is
    // stale.
    ++data.Version;
}

void Overlay2D::DestroyTexture(OverlayTexture texture) { textures_.erase(texture); }

void Overlay2D::SetTextureFilter(OverlayTexture texture, OverlayTextureFilter filter) {
    auto it = textures_.find(texture);
    // An unknown id is ignored without an error, and setting the same filter again leaves the
    // version alone.
    if (it == textures_.end() || it->second.Filter == filter) return;
    it->second.Filter = filter;
    ++it->second.Version;
}

glm::ivec2 Overlay2D::TextureSize(OverlayTexture texture) const {
    // The white texture has no entry in the map, so it is answered before the lookup. Unknown ids
    // give 0x0.
    if (texture == OverlayWhiteTexture) return {1, 1};
    const auto* data = FindTexture(texture);
    return data ? glm::ivec2(data->Width, data->Height) : glm::ivec2(0, 0);
}

// The pointer leads into a map node, so it survives other textures being added or removed and ends
// with its own texture.
const OverlayTextureData* Overlay2D::FindTexture(OverlayTexture texture) const {
    const auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : &it->second;
}

void Overlay2D::ReportUnknown(OverlayTexture texture) {
    // insert tells whether the id is new, which limits the log to one line per id even when the
    // draw repeats every frame. Clear does not forget these ids.
    if (reported_.insert(texture).second) {
        Log::Error("Overlay2D: draw with unknown texture " + std::to_string(texture) + " skipped");
    }
}

void Overlay2D::DrawQuad(const Rect& rect, const Rect& uvRect, OverlayTexture texture, const glm::vec4& color,
                         const std::optional<Rect>& clipRect) {
    // Checked before the empty and clip tests, so a bad id is reported even when the quad would
    // not show.
    if (!Knows(texture)) {
        ReportUnknown(texture);
        return;
    }
    if (rect.IsEmpty() || ClippedAway(rect, clipRect)) return;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({{rect.XMin(), rect.YMin()}, {uvRect.XMin(), uvRect.YMin()}, color});
    vertices_.push_back({{rect.XMin(), rect.YMax()}, {uvRect.XMin(), uvRect.YMax()}, color});
    vertices_.push_back({{rect.XMax(), rect.YMax()}, {uvRect.XMax(), uvRect.YMax()}, color});
    vertices_.push_back({{rect.XMax(), rect.YMin()}, {uvRect.XMax(), uvRect.YMin()}, color});
    OverlayDrawItem item;
    item.Texture = texture;
    item.Clip = clipRect;
    // Taken before the indices are appended, so it marks where this item's run begins.
    item.FirstIndex = static_cast<std::uint32_t>(indices_.size());
    item.IndexCount = 6;
    item.IsQuad = true;
    item.Area = rect;
    item.UvRect = uvRect;
    item.Color = color;
    // Two triangles share the diagonal from the first corner to the third. With 8 vertices already
    // stored the indices become 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    items_.push_back(item);
}

void Overlay2D::DrawTriangles(std::span<const OverlayVertex> vertices, std::span<const std::uint32_t> indices,
                              OverlayTexture texture, const std::optional<Rect>& clipRect) {
    // Both index checks run before anything is appended, so a throw leaves the draw list as it
    // was.
    if (indices.size() % 3 != 0) {
        throw ArgumentError("Overlay2D::DrawTriangles: " + std::to_string(indices.size()) +
                            " indices is not a whole number of triangles");
    }
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            throw ArgumentError("Overlay2D::DrawTriangles: index " + std::to_string(index) + " is beyond its " +
                                std::to_string(vertices.size()) + " vertices");
        }
    }
    if (!Knows(texture)) {
        ReportUnknown(texture);
        return;
    }
    if (indices.empty()) return;
    // Only the span from the lowest to the highest index used is copied, which keeps a small draw
    // from a large shared vertex array cheap. The empty case has returned above, so both iterators
    // can be read.
    const auto [minIt, maxIt] = std::minmax_element(indices.begin(), indices.end());
    const std::uint32_t first = *minIt;
    const std::uint32_t last = *maxIt;
    glm::vec2 lo = vertices[first].Position;
    glm::vec2 hi = lo;
    // Unused vertices inside the span count too, so the area can be larger than the triangles but
    // not smaller.
    for (std::uint32_t i = first; i <= last; ++i) {
        lo = glm::min(lo, vertices[i].Position);
        hi = glm::max(hi, vertices[i].Position);
    }
    const Rect area = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    // The comparisons are strict, so an area of zero width or height, or one just touching the
    // clip, is still recorded.
    if (clipRect && (clipRect->IsEmpty() || area.XMax() < clipRect->XMin() || area.XMin() > clipRect->XMax() ||
                     area.YMax() < clipRect->YMin() || area.YMin() > clipRect->YMax())) {
        return;
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin() + first, vertices.begin() + last + 1);
    OverlayDrawItem item;
    item.Texture = texture;
    item.Clip = clipRect;
    item.FirstIndex = static_cast<std::uint32_t>(indices_.size());
    item.IndexCount = static_cast<std::uint32_t>(indices.size());
    item.Area = area;
    // Shifts each index from the caller's array to the copied span. With base 4 and first 10,
    // index 11 becomes 5.
    for (std::uint32_t index : indices) indices_.push_back(base + index - first);
    items_.push_back(item);
}

void Overlay2D::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
}

} // namespace Engine
