/*
 * Drives the UI's frame: components register or queue work here, and Update turns it into draw
 * lists in a fixed order of tweens, canvas placement, layout, meshes and canvas refresh. Render
 * then hands the merged list to the sink or the host's overlay. The registries hold raw pointers,
 * so a component must unregister before it dies, while the work queues hold weak references and
 * skip dead entries. The update counter links the two halves, telling FrameDrawList when its
 * cached list is stale.
 */
#include "Engine/UI/UiRuntime.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Render/IOverlay2D.h"
#include "Engine/Render/Screen.h"
#include "Engine/UI/OverlaySubmitter.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Engine/UI/Layout/LayoutRebuilder.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/GlyphAtlas.h"
#include "Engine/UI/Text/TextLabel.h"

namespace Engine::UI {

namespace {

std::unique_ptr<UiRuntime>& Fallback() {
    static std::unique_ptr<UiRuntime> fallback;
    return fallback;
}

// UI work runs after the input backends in BeginFrame and before the renderer draws.
constexpr int BeginFrameOrder = 100;
constexpr int UpdateOrder = 100;
constexpr int SubmitOrder = -100;

// Counts ancestors: an object without a parent gives 0, its child 1. RunLayout sorts by this.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

// Keeps the order of the remaining entries and does nothing when the value is absent, so
// unregistering twice is harmless.
template <class T>
void EraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

UiRuntime::UiRuntime(Host* host) : host_(host) {
    RefreshScreen();
    if (!host_) return;
    // The hooks capture this, so their ids are kept for the destructor to remove them.
    hooks_.push_back(host_->AddFrameHook(FramePhase::BeginFrame, [this] { BeginFrame(); }, BeginFrameOrder));
    hooks_.push_back(host_->AddFrameHook(FramePhase::PostLateUpdate, [this] { Update(); }, UpdateOrder));
    hooks_.push_back(host_->AddFrameHook(FramePhase::Render, [this] { Render(); }, SubmitOrder));
}

UiRuntime::~UiRuntime() {
    // The overlay may already be gone when the host shuts down; its textures go with it.
    if (submitter_) submitter_->Abandon();
    submitter_.reset();
    // Only the addresses are compared first, so host_ is not dereferenced once another host, or
    // none, is current.
    if (host_ && Host::HasCurrent() && &Host::Current() == host_) {
        for (auto id : hooks_) host_->RemoveFrameHook(id);
    }
}

UiRuntime& UiRuntime::Current() {
    if (Host::HasCurrent()) {
        Host& host = Host::Current();
        if (UiRuntime* runtime = host.Find<UiRuntime>()) return *runtime;
        // Providing the runtime on the host is what makes the Find above succeed on the next call.
        auto runtime = std::make_shared<UiRuntime>(&host);
        host.Provide<UiRuntime>(runtime);
        return *runtime;
    }
    auto& fallback = Fallback();
    if (!fallback) fallback = std::make_unique<UiRuntime>(nullptr);
    return *fallback;
}

// Without a host this stays null until Current has made the fallback.
UiRuntime* UiRuntime::Find() {
    if (Host::HasCurrent()) return Host::Current().Find<UiRuntime>();
    return Fallback().get();
}

// Sizes are clamped to at least 1, so a 0 by 0 screen is seen by the UI as 1 by 1.
void UiRuntime::RefreshScreen() {
    screen_.Width = std::max(1, Engine::Screen::Width());
    screen_.Height = std::max(1, Engine::Screen::Height());
    screen_.SafeArea = Engine::Screen::SafeArea();
    screen_.Dpi = Engine::Screen::Dpi();
}

void UiRuntime::BeginFrame() {
    RefreshScreen();
    if (EventSystem* system = CurrentEventSystem()) system->Process();
}

// The order matters: each stage can use the results of the stages before it in the same update,
// and canvases are refreshed last, once meshes are rebuilt. Canvases() returns a copy and the
// layout groups are copied too, so registering or unregistering during a loop does not invalidate
// its iterators.
void UiRuntime::Update() {
    ++updateCount_;
    RefreshScreen();
    RunTweens();
    for (Canvas* canvas : Canvases()) canvas->UpdatePlacement(screen_);
    for (LayoutGroup* group : std::vector<LayoutGroup*>(layoutGroups_)) group->CheckChildren();
    RunLayout();
    RunGraphicRebuilds();
    for (Canvas* canvas : Canvases()) {
        if (canvas->IsRootCanvas()) canvas->Refresh();
    }
}

const DrawList& UiRuntime::FrameDrawList() {
    // The stored count starts at the largest 64-bit value and updateCount_ at 0, so a call before
    // the first Update still builds a list. Further calls with the same count return the cached
    // one.
    if (frameDrawListUpdate_ == updateCount_) return frameDrawList_;
    frameDrawListUpdate_ = updateCount_;
    frameDrawList_.Clear();
    frameDrawList_.ScreenWidth = screen_.Width;
    frameDrawList_.ScreenHeight = screen_.Height;
    for (Canvas* canvas : SortedRootCanvases()) frameDrawList_.Append(canvas->GetDrawList());
    return frameDrawList_;
}

void UiRuntime::Render() {
    // Looked up on every render, because the host's overlay can be replaced or disappear between
    // frames.
    IOverlay2D* overlay = host_ ? host_->Find<IOverlay2D>() : nullptr;
    if (!sink_ && !overlay) return;
    const DrawList& list = FrameDrawList();
    try {
        // A sink takes the whole list, and the overlay is then not drawn to even when there is
        // one.
        if (sink_) {
            sink_(list);
            return;
        }
        if (!submitter_ || &submitter_->Overlay() != overlay) {
            // A different overlay means the old one is gone, with its textures.
            if (submitter_) submitter_->Abandon();
            submitter_ = std::make_unique<OverlaySubmitter>(*overlay);
        }
        submitter_->Submit(list);
    } catch (const std::exception& error) {
        Log::Exception(error, "UI draw-list submission");
    }
}

void UiRuntime::RegisterCanvas(Canvas& canvas) {
    // Registering again keeps the original position, which also decides the order of canvases that
    // tie in SortedRootCanvases.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
    MarkCanvasesDirty();
}

void UiRuntime::UnregisterCanvas(Canvas& canvas) {
    EraseValue(canvases_, &canvas);
    MarkCanvasesDirty();
}

std::vector<Canvas*> UiRuntime::Canvases() const { return canvases_; }

std::vector<Canvas*> UiRuntime::SortedRootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : canvases_) {
        if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled()) roots.push_back(canvas);
    }
    // A camera canvas without a camera counts as an overlay.
    auto isOverlay = [](const Canvas* c) {
        return c->GetRenderMode() == RenderMode::ScreenSpaceOverlay ||
               (c->GetRenderMode() == RenderMode::ScreenSpaceCamera && !c->WorldCamera());
    };
    // Canvases in the world first (far to near), overlays on top by sorting order.
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        const bool oa = isOverlay(a), ob = isOverlay(b);
        if (oa != ob) return !oa;
        // Sorting order outranks distance: a world canvas of order 1 at distance 10 is drawn after
        // one of order 0 at distance 4. With equal orders, distance 10 comes before distance 4.
        // Overlays of equal order keep their registration order through the stable sort.
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        if (!oa) return a->DistanceToCamera() > b->DistanceToCamera();
        return false;
    });
    return roots;
}

void UiRuntime::QueueLayoutRebuild(RectTransform& root) {
    // Requests made while RunLayout is rebuilding are dropped, not deferred to the next update.
    if (performingLayout_) return;
    for (const auto& ref : layoutQueue_) {
        if (ref.Get() == &root) return;
    }
    layoutQueue_.emplace_back(&root);
}

void UiRuntime::RunLayout() {
    if (layoutQueue_.empty()) return;
    std::vector<RectTransform*> roots;
    for (const auto& ref : layoutQueue_) {
        if (RectTransform* rect = ref.GetLive()) roots.push_back(rect);
    }
    layoutQueue_.clear();
    // Shallow roots go first, so a parent is laid out before its descendants: depths 2, 0, 1 run
    // as 0, 1, 2. Roots of equal depth keep the order in which they were queued.
    std::stable_sort(roots.begin(), roots.end(), [](const RectTransform* a, const RectTransform* b) {
        return Depth(a->GetTransform()) < Depth(b->GetTransform());
    });
    // Rebuild callbacks are guarded one by one, so nothing escapes this loop.
    performingLayout_ = true;
    for (RectTransform* root : roots) {
        // A root that is inactive now is skipped and, as the queue is already cleared, needs a new
        // request later.
        if (root->GetGameObject().ActiveInHierarchy()) LayoutRebuilder::Rebuild(*root);
    }
    performingLayout_ = false;
}

// Unlike layout requests, these are accepted while rebuilds are running and are picked up by the
// next pass.
void UiRuntime::QueueGraphicRebuild(Graphic& graphic) {
    for (const auto& ref : graphicQueue_) {
        if (ref.Get() == &graphic) return;
    }
    graphicQueue_.emplace_back(&graphic);
}

// Takes the graphic out of both the rebuild queue and the tween list, and clears out dead
// references on the way.
void UiRuntime::RemoveGraphic(Graphic& graphic) {
    auto drop = [&](std::vector<WeakRef<Graphic>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const WeakRef<Graphic>& ref) {
                                      Graphic* g = ref.Get();
                                      return g == nullptr || g == &graphic;
                                  }),
                   list.end());
    };
    drop(graphicQueue_);
    drop(tweens_);
}

void UiRuntime::RunGraphicRebuilds() {
    performingGraphics_ = true;
    // Rebuilding can queue more graphics or clear the glyph atlas, so the work repeats until both
    // settle. If a rebuild moves the generation from 4 to 5 in the first pass, the second pass
    // sees 5, marks the labels dirty and runs the queue again. Three passes cap the loop, and
    // whatever is still queued waits for the next Update.
    for (int pass = 0; pass < 3; ++pass) {
        const std::uint64_t generation = GlyphAtlas::Shared().Generation();
        if (generation != atlasGeneration_) {
            // The glyph atlas was cleared: every label has to lay its glyphs out again.
            atlasGeneration_ = generation;
            for (TextLabel* label : labels_) label->SetVerticesDirty();
        }
        // The queue is moved out first, so a graphic queued during the loop does not grow the
        // vector being walked.
        auto queue = std::move(graphicQueue_);
        graphicQueue_.clear();
        for (const auto& ref : queue) {
            Graphic* graphic = ref.GetLive();
            if (graphic && graphic->IsActiveAndEnabled()) graphic->RebuildIfDirty();
        }
        if (graphicQueue_.empty() && GlyphAtlas::Shared().Generation() == atlasGeneration_) break;
    }
    performingGraphics_ = false;
}

void UiRuntime::AddTween(Graphic& graphic) {
    for (const auto& ref : tweens_) {
        if (ref.Get() == &graphic) return;
    }
    tweens_.emplace_back(&graphic);
}

void UiRuntime::RunTweens() {
    // Once per frame, however often the canvases are forced to update.
    const std::int64_t frame = Time::FrameCount();
    if (frame == tweenFrame_) return;
    // Recorded even when there are no tweens, so one added later in this frame takes its first
    // step in a later frame.
    tweenFrame_ = frame;
    if (tweens_.empty()) return;
    const float unscaled = Time::UnscaledDeltaTime();
    const float scaled = Time::DeltaTime();
    auto list = tweens_;
    // Only tweens whose step returns true go back in the list. Tweens added during a step land
    // there too and are not stepped in this run.
    tweens_.clear();
    for (const auto& ref : list) {
        Graphic* graphic = ref.GetLive();
        if (graphic && graphic->StepTween(unscaled, scaled)) tweens_.push_back(ref);
    }
}

void UiRuntime::RegisterLayoutGroup(LayoutGroup& group) {
    if (std::find(layoutGroups_.begin(), layoutGroups_.end(), &group) == layoutGroups_.end())
        layoutGroups_.push_back(&group);
}

void UiRuntime::UnregisterLayoutGroup(LayoutGroup& group) { EraseValue(layoutGroups_, &group); }

void UiRuntime::RegisterLabel(TextLabel& label) {
    if (std::find(labels_.begin(), labels_.end(), &label) == labels_.end()) labels_.push_back(&label);
}

void UiRuntime::UnregisterLabel(TextLabel& label) { EraseValue(labels_, &label); }

void UiRuntime::RegisterRaycaster(BaseRaycaster& raycaster) {
    if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) == raycasters_.end())
        raycasters_.push_back(&raycaster);
}

void UiRuntime::UnregisterRaycaster(BaseRaycaster& raycaster) { EraseValue(raycasters_, &raycaster); }

void UiRuntime::RegisterSelectable(Selectable& selectable) {
    if (std::find(selectables_.begin(), selectables_.end(), &selectable) == selectables_.end())
        selectables_.push_back(&selectable);
}

void UiRuntime::UnregisterSelectable(Selectable& selectable) { EraseValue(selectables_, &selectable); }

void UiRuntime::RegisterEventSystem(EventSystem& system) {
    if (std::find(eventSystems_.begin(), eventSystems_.end(), &system) == eventSystems_.end())
        eventSystems_.push_back(&system);
}

void UiRuntime::UnregisterEventSystem(EventSystem& system) { EraseValue(eventSystems_, &system); }

// The earliest registered system is the current one. When it unregisters, the next in line takes
// over.
EventSystem* UiRuntime::CurrentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

} // namespace Engine::UI
