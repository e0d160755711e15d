#pragma once
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Object.h"
#include "Engine/UI/Events/IPointerInputSource.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/Events/RaycastResult.h"

namespace Engine::UI {

// Turns pointers into UI events. Every frame it reads the input source (and samples
// injected since the last frame), ray-casts each pointer into all UI and sends enter,
// exit, down, up, click, initialise-potential-drag, begin-drag, drag, drop and end-drag
// to the handlers. Each pointer id is tracked on its own, so two fingers can drag two
// things at once. On release over a target, the target's drop runs before the dragged
// object's end-drag.
class EventSystem final : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    // The first enabled event system, or null.
    static EventSystem* Current();

    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    GameObject* CurrentSelectedGameObject() const { return selected_.GetLive(); }
    void SetSelectedGameObject(GameObject* selected);

    // Hits of every enabled raycaster at the event's position, front to back.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint) const;
    // Whether any UI element is under the screen point.
    bool IsPointerOverUi(const glm::vec2& screenPoint) const;
    // Whether the tracked pointer is over a UI element (-1 for the mouse).
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MouseLeftId) const;

    // The engine's input unless set otherwise; null reads injected samples only.
    void SetInputSource(std::shared_ptr<IPointerInputSource> source) {
        source_ = std::move(source);
        sourceChosen_ = true;
    }
    const std::shared_ptr<IPointerInputSource>& InputSource() const { return source_; }
    // Queues a sample for the next Process.
    void InjectPointer(const PointerSample& sample) { injected_.push_back(sample); }
    // Handles one sample now.
    void ProcessPointer(const PointerSample& sample);
    // The frame's pass: polls the source, then the injected samples in order.
    void Process();

    PointerEventData* GetPointerData(int pointerId);
    // Ends every press and drag (with up, end-drag and exit events) and forgets the pointers.
    void ReleaseAllPointers();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Tracked {
        // Shared, so a handler that resets the event system cannot free it mid-event.
        std::shared_ptr<PointerEventData> Data;
        bool Pressed = false;
        // Last fed by the input source (not injected), so its silence means lifted.
        bool FromSource = false;
    };
    void Handle(const PointerSample& sample, bool fromSource);
    std::shared_ptr<PointerEventData> Track(int pointerId, bool& created);
    bool IsPressed(int pointerId) const;
    void SetPressed(int pointerId, bool pressed);
    void Press(PointerEventData& data, GameObject* over);
    void Release(PointerEventData& data, GameObject* over, bool touch);
    void Move(PointerEventData& data, GameObject* over);
    void Drag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over);

    int dragThreshold_ = 10;
    WeakRef<GameObject> selected_;
    bool selecting_ = false;
    std::shared_ptr<IPointerInputSource> source_;
    bool sourceChosen_ = false;
    std::vector<PointerSample> injected_;
    std::vector<PointerSample> polled_;
    std::map<int, Tracked> pointers_;
};

} // namespace Engine::UI
