/*
 * Turns pointer samples into handler calls. Process gathers lost touches, polled samples and
 * injected samples, and passes each to Handle, which ray-casts, then runs press, release, hover,
 * drag and scroll in that order. What a pointer pressed, drags and hovers lives in its
 * PointerEventData, kept by id in pointers_ between samples. Handlers may call back into this
 * class and even clear pointers_, so the code holds the data by shared pointer and looks up the
 * pressed state by id each time.
 */
#include "Engine/UI/Events/EventSystem.h"

#include <algorithm>
#include <set>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Events/BaseRaycaster.h"
#include "Engine/UI/Events/EventInterfaces.h"
#include "Engine/UI/Events/ExecuteEvents.h"
#include "Engine/UI/Events/InputPointerSource.h"
#include "Engine/UI/UiRuntime.h"

namespace Engine::UI {

namespace {

struct Priority {
    int SortOrder;
    int RenderOrder;
};

// Front first: overlays before the rest, then by sorting order, depth in the same
// canvas, distance and the order the raycaster reported them.
bool Before(const RaycastResult& a, const RaycastResult& b, const std::map<const BaseRaycaster*, Priority>& priorities) {
    // Hits from different raycasters are first compared by raycaster priority. A hit's Module must
    // be the raycaster that reported it, since at() throws for a key that is not in the map.
    if (a.Module != b.Module) {
        const Priority& pa = priorities.at(a.Module);
        const Priority& pb = priorities.at(b.Module);
        if (pa.SortOrder != pb.SortOrder) return pa.SortOrder > pb.SortOrder;
        if (pa.RenderOrder != pb.RenderOrder) return pa.RenderOrder > pb.RenderOrder;
    }
    if (a.SortingOrder != b.SortingOrder) return a.SortingOrder > b.SortingOrder;
    // Depths are compared only within one raycaster; between two raycasters the decision falls to
    // distance.
    if (a.Depth != b.Depth && a.Module == b.Module) return a.Depth > b.Depth;
    if (a.Distance != b.Distance) return a.Distance < b.Distance;
    return a.Index < b.Index;
}

// The search includes a and b themselves, so moving from a child to its parent yields the parent.
// Returns null when either is null or they share no ancestor.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = x->Parent()) {
        for (GameObject* y = b; y; y = y->Parent()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

} // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterEventSystem(*this);
}

EventSystem* EventSystem::Current() {
    UiRuntime* runtime = UiRuntime::Find();
    return runtime ? runtime->CurrentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    // Once SetInputSource has been called its choice survives re-enabling, even when that choice
    // was null.
    if (!sourceChosen_) source_ = std::make_shared<InputPointerSource>();
    UiRuntime::Current().RegisterEventSystem(*this);
}

void EventSystem::OnDisable() {
    // Pointers are released first, so the closing up, end-drag and exit events are sent while this
    // system is still registered.
    ReleaseAllPointers();
    if (UiRuntime* runtime = UiRuntime::Find()) runtime->UnregisterEventSystem(*this);
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // A select handler that selects something else would recurse; the first change wins.
    if (selecting_) return;
    if (selected == selected_.GetLive()) return;
    selecting_ = true;
    GameObject* previous = selected_.GetLive();
    ExecuteEvents::Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // Stored between the two events: OnDeselect still sees the old selection, OnSelect the new
    // one.
    selected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    UiRuntime* runtime = UiRuntime::Find();
    if (!runtime) return;
    const std::vector<BaseRaycaster*> raycasters = runtime->Raycasters();
    std::map<const BaseRaycaster*, Priority> priorities;
    for (const BaseRaycaster* raycaster : raycasters) {
        if (!raycaster->IsActiveAndEnabled()) continue;
        // Priorities are stored only for raycasters that added hits, and read once so that they
        // stay constant during the sort.
        const std::size_t before = results.size();
        raycaster->Raycast(eventData, results);
        if (results.size() > before)
            priorities[raycaster] = {raycaster->SortOrderPriority(), raycaster->RenderOrderPriority()};
    }
    std::stable_sort(results.begin(), results.end(),
                     [&](const RaycastResult& a, const RaycastResult& b) { return Before(a, b, priorities); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPoint) const {
    // The temporary event data needs a non-const event system; this query leaves the tracked
    // pointers unchanged.
    PointerEventData data(const_cast<EventSystem*>(this));
    data.Position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

bool EventSystem::IsPointerOverUi(const glm::vec2& screenPoint) const { return !RaycastAll(screenPoint).empty(); }

// Answers from the last handled sample without a new ray-cast; an id that is not tracked gives
// false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.Data->PointerEnter() != nullptr;
}

PointerEventData* EventSystem::GetPointerData(int pointerId) {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.Data.get();
}

// Reports through created whether the id is new, since a new pointer has no earlier position to
// measure a delta from.
std::shared_ptr<PointerEventData> EventSystem::Track(int pointerId, bool& created) {
    auto it = pointers_.find(pointerId);
    created = it == pointers_.end();
    if (created) {
        Tracked tracked;
        tracked.Data = std::make_shared<PointerEventData>(this);
        tracked.Data->PointerId = pointerId;
        it = pointers_.emplace(pointerId, std::move(tracked)).first;
    }
    return it->second.Data;
}

// An id that a handler has removed counts as not pressed, which stops the later steps of Handle.
bool EventSystem::IsPressed(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.Pressed;
}

void EventSystem::SetPressed(int pointerId, bool pressed) {
    const auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) it->second.Pressed = pressed;
}

void EventSystem::Process() {
    if (!IsActiveAndEnabled()) return;
    polled_.clear();
    if (source_) source_->Poll(polled_);
    // A finger that vanished without an end counts as lifted where it was last seen.
    std::set<int> seen;
    for (const PointerSample& s : polled_) seen.insert(s.PointerId);
    if (source_) {
        // Collected before handling, because Handle erases a lifted touch from the map being
        // walked. The mouse (negative id) and injected pointers are left out: for them a frame
        // without a sample does not mean a lift.
        std::vector<PointerSample> lost;
        for (const auto& [id, tracked] : pointers_) {
            if (id >= 0 && tracked.Pressed && tracked.FromSource && !seen.count(id))
                lost.push_back({id, tracked.Data->Position, false, true, {}});
        }
        for (const PointerSample& s : lost) Handle(s, true);
    }
    // Copied, so a handler that calls Process again cannot change the list during the loop.
    const std::vector<PointerSample> samples = polled_;
    for (const PointerSample& s : samples) Handle(s, true);
    // Taken out of the member first, so samples that handlers inject during this loop wait for the
    // next Process.
    const std::vector<PointerSample> injected = std::move(injected_);
    injected_.clear();
    for (const PointerSample& s : injected) ProcessPointer(s);
}

void EventSystem::ProcessPointer(const PointerSample& sample) { Handle(sample, false); }

void EventSystem::Handle(const PointerSample& sample, bool fromSource) {
    bool created = false;
    // This reference keeps the data alive to the end, even if a handler releases all pointers.
    const std::shared_ptr<PointerEventData> hold = Track(sample.PointerId, created);
    PointerEventData& data = *hold;
    const int id = sample.PointerId;
    pointers_[id].FromSource = fromSource;
    const bool touch = sample.PointerId >= 0;
    data.Reset();
    // Must be computed before Position is overwritten: from (100, 50) to (104, 50) gives (4, 0).
    data.Delta = created ? glm::vec2(0.0f) : sample.Position - data.Position;
    data.Position = sample.Position;
    data.Button = sample.Button();
    data.ScrollDelta = sample.ScrollDelta;

    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    data.PointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
    GameObject* over = data.PointerCurrentRaycast.GetGameObject();

    // Repeated pressed samples during a hold do not press again. A sample with both Pressed and
    // Released set goes through both blocks, so a tap within one frame still gives down, up and
    // click.
    if (sample.Pressed && !IsPressed(id)) {
        SetPressed(id, true);
        if (touch) data.Delta = glm::vec2(0.0f);
        Press(data, over);
    }
    const bool releasing = sample.Released && IsPressed(id);
    if (releasing) {
        SetPressed(id, false);
        Release(data, over, touch);
    }
    // A lifted touch has already left its objects in Release; moving it again would send new enter
    // events.
    if (!releasing || !touch) {
        // Touches hover only while they are down; the mouse always does (left button).
        if (!touch ? id == PointerEventData::MouseLeftId : IsPressed(id)) Move(data, over);
        if (IsPressed(id)) Drag(data);
    }
    if (data.IsScrolling() && over) {
        GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(over);
        ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
    // The next touch with this id starts with fresh event data.
    if (touch && releasing) pointers_.erase(id);
}

// Pressing where no select handler is found clears the selection.
void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (handler != CurrentSelectedGameObject()) SetSelectedGameObject(handler);
}

// Records the press state before calling any handler, so OnPointerDown can already read the press
// position and camera.
void EventSystem::Press(PointerEventData& data, GameObject* over) {
    data.EligibleForClick = true;
    data.Delta = glm::vec2(0.0f);
    data.Dragging = false;
    // Set before the potential-drag callback below, so a handler can turn it off there and have
    // the drag begin at the first movement.
    data.UseDragThreshold = true;
    data.PressPosition = data.Position;
    data.PointerPressRaycast = data.PointerCurrentRaycast;
    data.PressEventCamera = data.PointerCurrentRaycast.Module ? data.PointerCurrentRaycast.Module->EventCamera()
                                                              : nullptr;
    DeselectIfSelectionChanged(over);
    if (data.PointerEnter() != over) HandlePointerExitAndEnter(data, over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // An object that handles clicks but not presses still becomes the pressed object, which
    // Release needs to send its click.
    if (!pressed) pressed = click;

    const float now = static_cast<float>(Time::UnscaledTime());
    // Presses on the same object less than 0.3 after the previous one add up: presses at 1.0, 1.2
    // and 1.4 count 1, 2 and 3, since ClickTime moves with each press. OnPointerDown has already
    // run and saw the earlier count.
    if (pressed && pressed == data.PointerPress()) {
        data.ClickCount = now - data.ClickTime < 0.3f ? data.ClickCount + 1 : 1;
    } else if (pressed && pressed == data.LastPress()) {
        data.ClickCount = now - data.ClickTime < 0.3f ? data.ClickCount + 1 : 1;
    } else {
        data.ClickCount = 1;
    }
    data.ClickTime = now;
    data.SetPointerPress(pressed);
    data.SetRawPointerPress(over);
    data.SetPointerClick(click);

    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    data.SetPointerDrag(drag);
    if (drag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

// Sends up, click, drop and end-drag in that order, then updates the hover. A null over gives
// neither click nor drop.
void EventSystem::Release(PointerEventData& data, GameObject* over, bool touch) {
    GameObject* pressed = data.PointerPress();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the pressed object to be the click handler found under the pointer at release,
    // so sliding off before letting go cancels it.
    if (pressed && pressed == click && data.EligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    GameObject* drag = data.PointerDrag();
    const bool wasDragging = drag && data.Dragging;
    // The drop reaches the target before the source hears that its drag ended.
    if (wasDragging && over) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.EligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.SetRawPointerPress(nullptr);
    data.SetPointerClick(nullptr);
    if (wasDragging) {
        // Read again because the up, click or drop handlers may have changed the dragged object.
        drag = data.PointerDrag();
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.Dragging = false;
    data.SetPointerDrag(nullptr);

    if (touch) {
        // A lifted finger leaves whatever it was over.
        HandlePointerExitAndEnter(data, nullptr);
    } else if (over != data.PointerEnter()) {
        // The mouse leaves its whole hover chain before entering the new one, so shared parents
        // also get an exit and an enter here, unlike in an ordinary move.
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, over);
    }
}

void EventSystem::Move(PointerEventData& data, GameObject* over) { HandlePointerExitAndEnter(data, over); }

void EventSystem::Drag(PointerEventData& data) {
    GameObject* drag = data.PointerDrag();
    // A pointer that is held still sends no drag events.
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.Dragging) {
        const glm::vec2 d = data.PressPosition - data.Position;
        const float threshold = static_cast<float>(dragThreshold_);
        // Squared lengths avoid a root. With the default threshold of 10, a move of (6, 8) gives
        // 100 and starts the drag, while (6, 7) gives 85 and does not. The distance is measured
        // from the press position, so slow movement adds up over frames.
        if (!data.UseDragThreshold || glm::dot(d, d) >= threshold * threshold) {
            // OnBeginDrag runs while Dragging is still false; the first OnDrag follows in the same
            // call.
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.Dragging = true;
        }
    }
    if (!data.Dragging) return;
    // Once dragging, the press no longer ends in a click on another object.
    if (data.PointerPress() != data.PointerDrag()) {
        // An object that is both pressed and dragged skips this: it keeps its press, gets its up
        // on release and can still be clicked.
        ExecuteEvents::Execute<IPointerUpHandler>(data.PointerPress(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.EligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.SetRawPointerPress(nullptr);
    }
    ExecuteEvents::Execute<IDragHandler>(data.PointerDrag(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Keeps the hovered list equal to the entered object and its parents, and sends events only for
// the part that changes. Moving from A to B under a common parent P sends exit to A and enter to
// B, and nothing to P.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    auto& hovered = data.MutableHovered();
    if (!newEnter || !data.PointerEnter()) {
        // The list is copied and emptied before the exits, so handlers can change it without
        // disturbing the loop. This also covers an entered object that no longer exists, whose
        // remaining parents still get their exit.
        const std::vector<GameObject*> leaving = data.Hovered();
        hovered.clear();
        for (GameObject* go : leaving)
            ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        if (!newEnter) {
            data.SetPointerEnter(nullptr);
            return;
        }
    }
    if (data.PointerEnter() == newEnter) return;
    GameObject* common = FindCommonRoot(data.PointerEnter(), newEnter);
    for (GameObject* go = data.PointerEnter(); go; go = go->Parent()) {
        if (go == common) break;
        ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        hovered.erase(std::remove_if(hovered.begin(), hovered.end(),
                                     [&](const WeakRef<GameObject>& ref) { return ref.Get() == go; }),
                      hovered.end());
    }
    // Set before the enter events, so their handlers already see the new object.
    data.SetPointerEnter(newEnter);
    data.EnterEventCamera =
        data.PointerCurrentRaycast.Module ? data.PointerCurrentRaycast.Module->EventCamera() : nullptr;
    // Enters run from the new object upwards and stop below the common parent; with no common
    // parent they reach the root.
    for (GameObject* go = newEnter; go && go != common; go = go->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        hovered.emplace_back(go);
    }
}

void EventSystem::ReleaseAllPointers() {
    std::vector<int> ids;
    for (const auto& [id, tracked] : pointers_) ids.push_back(id);
    // Works from copied ids and looks each one up again, because the handlers called here may
    // change the map.
    for (int id : ids) {
        auto it = pointers_.find(id);
        if (it == pointers_.end()) continue;
        const std::shared_ptr<PointerEventData> hold = it->second.Data;
        const bool pressed = it->second.Pressed;
        // Cleared before the events, so a nested call does not release the same press twice.
        it->second.Pressed = false;
        if (pressed) {
            // Passing true makes the mouse leave its hovered objects as well, as a lifted finger
            // does.
            Release(*hold, nullptr, true);
        } else {
            HandlePointerExitAndEnter(*hold, nullptr);
        }
    }
    pointers_.clear();
}

} // namespace Engine::UI
