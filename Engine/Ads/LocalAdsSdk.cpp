/*
 * Imitates an ads SDK with timed tasks and on-screen cards. Calls build cards and change showing_
 * on the main thread, while events go through Post to a single worker thread that runs tasks by
 * due time. Initialize leads to the first loads; a show uses up the loaded advert, and closing its
 * card posts the closed event and a fresh load. The loaded and initialised flags are atomic
 * because both threads use them, and the mutex guards the task list and the stop flag.
 */
#include "Engine/Ads/LocalAdsSdk.h"

#include "Engine/Ads/LocalAdPlaceholder.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/UiFactory.h"

namespace Engine::Ads {
namespace {

AdRevenueInfo TestRevenue(AdType type) {
    AdRevenueInfo info;
    info.AdType = type == AdType::Interstitial ? "INTERSTITIAL" : "REWARDED_VIDEO";
    info.NetworkName = LocalAdsSdk::NetworkName;
    info.AdUnitName = type == AdType::Interstitial ? "local_interstitial" : "local_rewarded";
    info.DemandSource = LocalAdsSdk::NetworkName;
    info.Placement = "default";
    // Zero, so test adverts add nothing to revenue totals.
    info.Revenue = 0.0;
    info.Currency = "USD";
    info.RevenuePrecision = "undisclosed";
    return info;
}

// Its own canvas on the persistent object's scene, above every window.
LocalAdPlaceholder& NewCard(SceneManager& scenes) {
    GameObject& root = UI::UiFactory::CreateCanvas(scenes.PersistentScene(), LocalAdsSdk::CanvasName);
    root.GetComponent<UI::Canvas>()->SetSortingOrder(LocalAdsSdk::SortingOrder);
    auto& scaler = root.AddComponent<UI::CanvasScaler>();
    scaler.SetUiScaleMode(UI::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1280, 720});
    // Weighs width and height equally when the screen's shape differs from 1280 by 720.
    scaler.SetMatchWidthOrHeight(0.5f);
    return root.AddComponent<LocalAdPlaceholder>();
}

} // namespace

LocalAdsSdk::LocalAdsSdk(SceneManager& scenes, ITcfConsentStore& store, LocalAdsOptions options)
    : scenes_(scenes),
      store_(store),
      options_(std::move(options)) {
    // Started in the body, when every member the worker uses has been built.
    worker_ = std::thread([this] { Run(); });
}

LocalAdsSdk::~LocalAdsSdk() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker can't miss it between testing the flag and going to
        // sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // An action already running is finished first; tasks still waiting are dropped. The join must
    // come before the members go, since the worker and its tasks use them.
    worker_.join();
}

void LocalAdsSdk::Post(double delaySeconds, std::function<void()> action) {
    const auto at =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back({at, std::move(action)});
    }
    // Wakes the worker even if it is already waiting for a task, as the new one may be due sooner.
    wake_.notify_all();
}

// Holds the lock except while sleeping or running an action. After each wake it starts over,
// because the list may have changed and an early wake proves nothing.
void LocalAdsSdk::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = tasks_.begin();
        // The strict comparison keeps the first of equal times, so tasks due at the same moment
        // run in the order they were posted.
        for (auto it = tasks_.begin(); it != tasks_.end(); ++it)
            if (it->At < next->At) next = it;
        if (Clock::now() < next->At) {
            wake_.wait_until(lock, next->At);
            continue;
        }
        // Moved out and erased while still locked, since a Post during the action may shift the
        // list and spoil the iterator.
        std::function<void()> action = std::move(next->Action);
        tasks_.erase(next);
        // An action may itself call Post, which would deadlock if the lock were still held.
        lock.unlock();
        action();
        lock.lock();
    }
}

void LocalAdsSdk::SetTestMode(bool) {}
void LocalAdsSdk::SetLogLevel(SdkLogLevel) {}
void LocalAdsSdk::SetAutoCache(AdType, bool) {}

void LocalAdsSdk::Initialize(const std::string&, const std::vector<AdType>&) {
    Post(options_.InitializeDelaySeconds, [this] {
        // Set before the event, so a handler that asks already sees true.
        initialized_ = true;
        Initialized.Raise({});
        if (options_.NoFill) {
            // One failure each, then silence: a request waits for an advert that never comes.
            InterstitialFailedToLoad.Raise();
            RewardedFailedToLoad.Raise();
            return;
        }
        Load(AdType::Interstitial, true);
        Load(AdType::Rewarded, true);
    });
}

void LocalAdsSdk::Load(AdType type, bool precache) {
    // The flag goes up before the event for the same reason: a handler may query IsLoaded at once.
    LoadedFlag(type) = true;
    if (type == AdType::Interstitial)
        InterstitialLoaded.Raise(precache);
    else
        RewardedLoaded.Raise(precache);
}

LocalAdPlaceholder* LocalAdsSdk::Placeholder() const { return placeholder_.GetLive(); }

bool LocalAdsSdk::IsInitialized(AdType) { return initialized_; }
bool LocalAdsSdk::IsLoaded(AdType type) { return LoadedFlag(type); }
// One card at a time: while either kind of advert is showing, both are refused.
bool LocalAdsSdk::CanShow(AdType type) { return initialized_ && LoadedFlag(type) && !showing_; }
std::vector<std::string> LocalAdsSdk::NetworkNames(AdType) { return {NetworkName}; }

std::string LocalAdsSdk::Text(const std::string& source) const {
    // Without a translator the source text is shown as it is.
    return options_.Translate ? options_.Translate(source) : source;
}

bool LocalAdsSdk::ShowInterstitial() {
    if (!CanShow(AdType::Interstitial)) return false;
    showing_ = true;
    // The advert is spent on showing, not on closing, so IsLoaded is false until the next load.
    interstitialLoaded_ = false;
    auto& card = NewCard(scenes_);
    placeholder_ = &card;
    const bool tap = options_.TouchMode && options_.TouchMode();
    card.Setup({Text("Рекламная пауза"), "", Text("Осталось {0} с"), Text("Закрыть"), ""}, options_.InterstitialSeconds,
               tap, [this](bool) {
                   // Runs on the main thread, from the card's End. How the card ended doesn't
                   // matter for an interstitial. With the default delay the next one loads 0.3
                   // seconds later.
                   showing_ = false;
                   Post(0, [this] { InterstitialClosed.Raise(); });
                   Post(options_.LoadDelaySeconds, [this] { Load(AdType::Interstitial, false); });
               });
    // Posted while the card is opening, so it is due before the closed event that its end will
    // post.
    Post(0, [this] {
        InterstitialShown.Raise();
        const AdRevenueInfo info = TestRevenue(AdType::Interstitial);
        // The record lives on this task's stack, so the pointer is good only during the call.
        RevenueReceived.Raise(&info);
    });
    return true;
}

bool LocalAdsSdk::ShowRewardedVideo() {
    if (!CanShow(AdType::Rewarded)) return false;
    showing_ = true;
    rewardedLoaded_ = false;
    auto& card = NewCard(scenes_);
    placeholder_ = &card;
    const bool tap = options_.TouchMode && options_.TouchMode();
    card.Setup({Text("Рекламная пауза"), Text("Досмотри до конца, чтобы получить награду."), Text("Осталось {0} с"),
                Text("Закрыть"), ""},
               options_.RewardedSeconds, tap, [this](bool finished) {
                   showing_ = false;
                   Post(0, [this, finished] {
                       // Both events share one task to fix their order: the reward comes before
                       // the close. A card closed early raises only the close, with false.
                       if (finished) RewardedFinished.Raise();
                       RewardedClosed.Raise(finished);
                   });
                   Post(options_.LoadDelaySeconds, [this] { Load(AdType::Rewarded, false); });
               });
    Post(0, [this] {
        RewardedShown.Raise();
        const AdRevenueInfo info = TestRevenue(AdType::Rewarded);
        RevenueReceived.Raise(&info);
    });
    return true;
}

// Zero seconds means no countdown, and taps outside don't close it, so the form ends only by one
// of its two buttons.
void LocalAdsSdk::ShowPrivacyOptionsForm() {
    auto& card = NewCard(scenes_);
    placeholder_ = &card;
    card.Setup({Text("Реклама и конфиденциальность"),
                Text("Разрешить хранить данные на устройстве для рекламы и аналитики?"), "", Text("Разрешить"),
                Text("Отклонить")},
               0, false, [this](bool allowed) {
                   // The answer is in the store before the dismissal is raised.
                   std::optional<FormError> error;
                   try {
                       // Ten purposes get the same answer, all 1 or all 0.
                       store_.SetPurposeConsents(allowed ? "1111111111" : "0000000000");
                   } catch (const std::exception&) {
                       // A failed write still leads to a dismissal, now with a named error, so a
                       // listener isn't left waiting.
                       error = FormError{"StoreFailed"};
                   }
                   // The error is captured by copy, because the local is gone by the time the
                   // worker runs this.
                   Post(0, [this, error] { FormDismissed.Raise(error); });
               });
}

} // namespace Engine::Ads
