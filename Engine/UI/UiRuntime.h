#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Scene/Object.h"
#include "Engine/UI/DrawList.h"
#include "Engine/UI/ScreenInfo.h"

namespace Engine {
class Host;
}

namespace Engine::UI {

class BaseRaycaster;
class Canvas;
class EventSystem;
class Graphic;
class LayoutGroup;
class OverlaySubmitter;
class RectTransform;
class Selectable;
class TextLabel;

// The UI's per-host state and frame work. It is made on first use and provided on the
// current Host, where it hooks into the frame:
//   BeginFrame (after input)  screen refresh, then the current event system's pointer pass
//   PostLateUpdate            canvas scaling, layout rebuilds, mesh rebuilds, draw lists
//   Render                    the frame's draw list goes to the draw-list sink, if any
// Without a Host (plain unit tests) a process-wide instance is used and nothing is
// hooked; call Update() yourself.
class UiRuntime {
public:
    explicit UiRuntime(Host* host);
    ~UiRuntime();
    UiRuntime(const UiRuntime&) = delete;
    UiRuntime& operator=(const UiRuntime&) = delete;

    // The runtime of the current host, made and hooked in on first use.
    static UiRuntime& Current();
    // The existing runtime, or null; never makes one (for teardown paths).
    static UiRuntime* Find();

    // --- screen ---
    // The engine's Screen as of the start of this frame's UI work (refreshed again by
    // every Update, so a size set by a test applies at the next canvas update).
    const ScreenInfo& Screen() const { return screen_; }

    // --- frame work ---
    void BeginFrame();
    // Canvas scaling, layout, meshes and draw lists: everything a frame's drawing and the
    // next frame's ray casts need. Canvas::ForceUpdateCanvases calls it.
    void Update();
    // The whole UI, canvases back to front, as of the last Update.
    const DrawList& FrameDrawList();
    // Where Render sends the draw list. Without a sink it goes to the host's 2D layer
    // (IOverlay2D) when there is one.
    void SetDrawListSink(std::function<void(const DrawList&)> sink) { sink_ = std::move(sink); }
    void Render();
    std::uint64_t UpdateCount() const { return updateCount_; }

    // --- registries used by the toolkit's components ---
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    // Enabled canvases, in the order they were enabled.
    std::vector<Canvas*> Canvases() const;
    // Root canvases in drawing order, back to front.
    std::vector<Canvas*> SortedRootCanvases() const;
    void MarkCanvasesDirty() { canvasStructureVersion_++; }

    void QueueLayoutRebuild(RectTransform& root);
    void QueueGraphicRebuild(Graphic& graphic);
    void RemoveGraphic(Graphic& graphic);
    void AddTween(Graphic& graphic);
    bool IsPerformingLayout() const { return performingLayout_; }
    bool IsPerformingGraphicUpdate() const { return performingGraphics_; }

    void RegisterLayoutGroup(LayoutGroup& group);
    void UnregisterLayoutGroup(LayoutGroup& group);
    void RegisterLabel(TextLabel& label);
    void UnregisterLabel(TextLabel& label);

    void RegisterRaycaster(BaseRaycaster& raycaster);
    void UnregisterRaycaster(BaseRaycaster& raycaster);
    const std::vector<BaseRaycaster*>& Raycasters() const { return raycasters_; }

    void RegisterSelectable(Selectable& selectable);
    void UnregisterSelectable(Selectable& selectable);
    const std::vector<Selectable*>& Selectables() const { return selectables_; }

    void RegisterEventSystem(EventSystem& system);
    void UnregisterEventSystem(EventSystem& system);
    EventSystem* CurrentEventSystem() const;

private:
    void RefreshScreen();
    void RunLayout();
    void RunGraphicRebuilds();
    void RunTweens();

    Host* host_;
    std::vector<std::uint64_t> hooks_;
    ScreenInfo screen_;
    std::function<void(const DrawList&)> sink_;
    std::unique_ptr<OverlaySubmitter> submitter_;

    std::vector<Canvas*> canvases_;
    std::vector<WeakRef<RectTransform>> layoutQueue_;
    std::vector<WeakRef<Graphic>> graphicQueue_;
    std::vector<WeakRef<Graphic>> tweens_;
    std::vector<TextLabel*> labels_;
    std::vector<LayoutGroup*> layoutGroups_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<Selectable*> selectables_;
    bool performingLayout_ = false;
    bool performingGraphics_ = false;
    std::uint64_t updateCount_ = 0;
    std::int64_t tweenFrame_ = -1;
    std::uint64_t canvasStructureVersion_ = 1;
    std::uint64_t atlasGeneration_ = 0;
    DrawList frameDrawList_;
    std::uint64_t frameDrawListUpdate_ = ~0ull;
};

} // namespace Engine::UI
