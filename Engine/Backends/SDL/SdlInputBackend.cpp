/*
 * Turns SDL events into the engine's input events. HandleEvent translates an event as it arrives
 * and queues the result in pending_; CollectFrameEvents hands the queue over and advances
 * collects_, the clock that decides when a released finger id may be used again. Positions are
 * converted to pixels with y pointing up, using the sizes kept by SetWindowSize, so a size must be
 * known before positions come out right. Cursor requests go straight to SDL when its video
 * subsystem is running.
 */
#include "Engine/Backends/SDL/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"

namespace Engine {
namespace {

// The three range cases keep the offset from the first key, so they need A to Z, Alpha1 to Alpha9
// and F1 to F12 to be consecutive in KeyCode: SDL_SCANCODE_C is two past A and becomes KeyCode::A
// + 2. SDL places 0 after 9, which is why 0 has a case of its own. Keys not listed give None,
// which HandleEvent drops.
KeyCode FromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape; // a phone's back button
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE: return KeyCode::Delete;
    case SDL_SCANCODE_INSERT: return KeyCode::Insert;
    case SDL_SCANCODE_HOME: return KeyCode::Home;
    case SDL_SCANCODE_END: return KeyCode::End;
    case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS: return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
    case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
    case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
    case SDL_SCANCODE_COMMA: return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD: return KeyCode::Period;
    case SDL_SCANCODE_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
    }
}

// SDL's 1 left, 2 middle, 3 right, 4 and 5 side; ours 0 left, 1 right, 2 middle.
int FromSdlButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    // A negative result makes HandleEvent ignore the button.
    default: return -1;
    }
}

// Guards the pointer calls, so the backend can also be used, and destroyed, while SDL video is not
// running.
bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

} // namespace

SdlInputBackend::SdlInputBackend(DesktopInputMode mode) : mode_(mode) {}

// Relative mode belongs to SDL, not to this object, so the pointer would stay captured after the
// backend is gone unless it is given back here.
SdlInputBackend::~SdlInputBackend() {
    if (relative_ && VideoReady()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

std::shared_ptr<SdlInputBackend> SdlInputBackend::Install(Host& host, DesktopInputMode mode, SDL_Window* window) {
    auto backend = std::make_shared<SdlInputBackend>(mode);
    backend->AttachWindow(window);
    InputSystem::Install(host, backend);
    Log::Info("Input: SDL, " + std::string(ToString(mode)) + " mode");
    return backend;
}

// A null window keeps the sizes already stored. Confinement is applied again because it may have
// been requested before there was a window to grab.
void SdlInputBackend::AttachWindow(SDL_Window* window) {
    window_ = window;
    ReadWindowSize();
    SetCursorConfined(confined_);
}

void SdlInputBackend::SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    // ToScreen divides by width_ and height_, so a zero size must never be stored.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

void SdlInputBackend::ReadWindowSize() {
    if (!window_) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    // A zero window size is ignored and the last good one kept. A missing pixel size falls back to
    // the window size, which means a scale of 1.
    if (w > 0 && h > 0) SetWindowSize(w, h, pw > 0 ? pw : w, ph > 0 ? ph : h);
}

// Scales window units to pixels and flips y, since SDL counts down from the top edge. With a
// 1280x720 window of 2560x1440 pixels, (100, 50) becomes (200, 1340).
glm::vec2 SdlInputBackend::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(width_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(height_);
    return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

// SDL gives finger positions as fractions of the window, so only the pixel size matters here:
// (0.25, 0.25) at 1280x720 becomes (320, 540).
glm::vec2 SdlInputBackend::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

// Returns the lowest id that is neither held nor still cooling, and marks it busy. The caller must
// pass it to ReleaseFinger later, or the id stays taken.
int SdlInputBackend::AllocateFinger() {
    for (int id = 0;; ++id) {
        if (std::find(busyFingers_.begin(), busyFingers_.end(), id) != busyFingers_.end()) continue;
        const auto cooling = coolingFingers_.find(id);
        if (cooling != coolingFingers_.end()) {
            if (cooling->second > collects_) continue;
            coolingFingers_.erase(cooling);
        }
        busyFingers_.push_back(id);
        return id;
    }
}

void SdlInputBackend::ReleaseFinger(int finger) {
    busyFingers_.erase(std::remove(busyFingers_.begin(), busyFingers_.end(), finger), busyFingers_.end());
    // Leaves one whole collect between the end of a touch and the reuse of its id. Released when
    // collects_ is 5, the id is blocked until collects_ reaches 7: the sixth collect delivers the
    // end, the seventh has nothing for this id, and a new touch can appear in the eighth.
    coolingFingers_[finger] = collects_ + 2;
}

// One ReleaseAll stands in for separate key, button and touch endings. Forgetting the fingers as
// well means that a late move or lift from a touch held at that moment finds no entry and is
// ignored.
void SdlInputBackend::OnFocusLost() {
    pending_.push_back(InputEvent::ReleaseAll());
    for (const auto& [key, finger] : fingers_) ReleaseFinger(finger);
    fingers_.clear();
    if (mouseFinger_) ReleaseFinger(*mouseFinger_);
    mouseFinger_.reset();
}

void SdlInputBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat) break;
        const KeyCode key = FromScancode(event.key.keysym.scancode);
        if (key == KeyCode::None) break;
        pending_.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
        break;
    }
    case SDL_MOUSEMOTION: {
        // SDL also reports touches as mouse events under this id; the finger cases below already
        // handle them, so taking both would count a touch twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        const glm::vec2 position = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        if (mode_ == DesktopInputMode::Mobile) {
            // A finger has no hover, so motion counts only while the left button holds one down.
            if (mouseFinger_) pending_.push_back(InputEvent::TouchMoved(*mouseFinger_, position));
            break;
        }
        // Motion is scaled like a position but has no origin to subtract, so y is only negated: at
        // a scale of 2, a move of (10, 4) becomes (20, -8).
        const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(width_);
        const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(height_);
        pending_.push_back(InputEvent::MouseMotion(
            position, {static_cast<float>(event.motion.xrel) * sx, -static_cast<float>(event.motion.yrel) * sy}));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        const int button = FromSdlButton(event.button.button);
        if (button < 0) break;
        const glm::vec2 position = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (mode_ == DesktopInputMode::Mobile) {
            if (button != 0) break;
            // A second press while the finger is down is ignored, and so is a release with no
            // finger, as happens when focus was lost in between.
            if (down && !mouseFinger_) {
                mouseFinger_ = AllocateFinger();
                pending_.push_back(InputEvent::TouchBegan(*mouseFinger_, position));
            } else if (!down && mouseFinger_) {
                pending_.push_back(InputEvent::TouchEnded(*mouseFinger_, position));
                ReleaseFinger(*mouseFinger_);
                mouseFinger_.reset();
            }
            break;
        }
        pending_.push_back(down ? InputEvent::MouseButtonDown(button, position) : InputEvent::MouseButtonUp(button, position));
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID || mode_ == DesktopInputMode::Mobile) break;
        // SDL reports flipped scrolling with its signs reversed, so multiplying by -1 brings both
        // directions to one convention. The precise values keep fractions of a notch.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        pending_.push_back(InputEvent::MouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip}));
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // These are finger events SDL made from the mouse; in Mobile mode the mouse cases above
        // already produce that touch.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // The device is part of the key so that equal finger ids on two touch devices stay apart.
        const auto key = std::make_pair(static_cast<std::int64_t>(event.tfinger.touchId),
                                        static_cast<std::int64_t>(event.tfinger.fingerId));
        const glm::vec2 position = FromNormalized(event.tfinger.x, event.tfinger.y);
        auto it = fingers_.find(key);
        if (event.type == SDL_FINGERDOWN) {
            if (it != fingers_.end()) break;
            const int finger = AllocateFinger();
            fingers_.emplace(key, finger);
            pending_.push_back(InputEvent::TouchBegan(finger, position));
        } else if (it != fingers_.end()) {
            // Copied out because the map entry is erased below while the id is still needed.
            const int finger = it->second;
            if (event.type == SDL_FINGERMOTION) {
                pending_.push_back(InputEvent::TouchMoved(finger, position));
            } else {
                pending_.push_back(InputEvent::TouchEnded(finger, position));
                ReleaseFinger(finger);
                fingers_.erase(it);
            }
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            OnFocusLost();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Without a window the event's own size serves for both units and pixels, giving a
            // scale of 1.
            if (window_) ReadWindowSize();
            else SetWindowSize(event.window.data1, event.window.data2, event.window.data1, event.window.data2);
        }
        break;
    default:
        break;
    }
}

// Appends to the caller's list without clearing it. The counter goes up even when nothing was
// queued, since cooling finger ids wait on collects and not on events.
void SdlInputBackend::CollectFrameEvents(std::vector<InputEvent>& events) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    ++collects_;
}

void SdlInputBackend::SetRelativeMouseMode(bool enabled) {
    // Recorded even if SDL cannot act on it yet; the destructor uses it to decide whether to
    // release the pointer.
    relative_ = enabled;
    if (!VideoReady()) return;
    // Only a failed attempt to capture is worth a warning, and only the first, as callers may ask
    // repeatedly.
    if (SDL_SetRelativeMouseMode(enabled ? SDL_TRUE : SDL_FALSE) != 0 && enabled && !warnedRelative_) {
        warnedRelative_ = true;
        Log::Warning(std::string("The mouse cannot be captured for mouse look: ") + SDL_GetError());
    }
}

// Reports what SDL is really doing, which differs from relative_ when capture failed or video is
// not running.
bool SdlInputBackend::RelativeMouseMode() const {
    return VideoReady() && SDL_GetRelativeMouseMode() == SDL_TRUE;
}

void SdlInputBackend::SetCursorVisible(bool visible) {
    visible_ = visible;
    if (VideoReady()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// The wish is kept when there is no window, and AttachWindow applies it later.
void SdlInputBackend::SetCursorConfined(bool confined) {
    confined_ = confined;
    if (window_ && VideoReady()) SDL_SetWindowGrab(window_, confined ? SDL_TRUE : SDL_FALSE);
}

} // namespace Engine
