// The ads SDK's hand-off to the main thread under ThreadSanitizer: events raised on worker
// threads while the main thread subscribes, lets go and drains the queue. Built as its own
// small binary (test_Threads_Tsan), since ThreadSanitizer cannot share a process with the
// AddressSanitizer of the other tests; it holds only the header-only event and queue and
// the scripted SDK.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Engine/Ads/AdsCallbackQueue.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Ads/SdkEvent.h"

namespace {

using Engine::Ads::AdsCallbackQueue;

// A listener as the ads runtime is: handlers only enqueue; actions run on the main thread.
struct Listener {
    AdsCallbackQueue queue;
    int ran = 0; // main thread only
    std::vector<Engine::Subscription> subscriptions;
    void Drain() {
        AdsCallbackQueue::Action action;
        while (queue.TryDequeue(action)) action();
    }
};

TEST(AdsHandOff, WorkerEventsReachTheMainThreadInOrderWithoutARace) {
    Engine::Ads::ScriptedAdsSdk sdk;
    Listener listener;
    std::vector<int> order;
    listener.subscriptions.push_back(sdk.InterstitialLoaded.Add([&listener, &order](bool precache) {
        listener.queue.Enqueue([&listener, &order, precache] {
            ++listener.ran;
            order.push_back(precache ? 1 : 0);
        });
    }));
    std::atomic<bool> done{false};
    std::thread worker([&sdk, &done] {
        for (int i = 0; i < 2000; ++i) sdk.InterstitialLoaded.Raise(i % 2 == 1);
        done = true;
    });
    while (!done) listener.Drain();
    worker.join();
    listener.Drain();
    ASSERT_EQ(listener.ran, 2000);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i % 2) << i;
}

TEST(AdsHandOff, ALetGoListenerIsNeverCalledAgainWhileWorkersRaise) {
    Engine::Ads::ScriptedAdsSdk sdk;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back([&sdk, &stop] {
            while (!stop) sdk.InterstitialExpired.Raise();
        });
    }
    for (int round = 0; round < 200; ++round) {
        auto listener = std::make_unique<Listener>();
        Listener* raw = listener.get();
        listener->subscriptions.push_back(
            sdk.InterstitialExpired.Add([raw] { raw->queue.Enqueue([raw] { ++raw->ran; }); }));
        listener->Drain();
        // Letting go waits for a raise in progress: the listener may go right after.
        listener->subscriptions.clear();
        listener.reset();
    }
    stop = true;
    for (auto& worker : workers) worker.join();
}

TEST(AdsHandOff, TheScriptedSdkDeliversOnAWorkerAndCopiesSurviveItsReuse) {
    Engine::Ads::ScriptedAdsSdk sdk;
    AdsCallbackQueue queue;
    std::shared_ptr<const Engine::Ads::AdRevenueInfo> copy;
    auto subscription = sdk.RevenueReceived.Add([&queue, &copy](const Engine::Ads::AdRevenueInfo* info) {
        auto held = std::make_shared<const Engine::Ads::AdRevenueInfo>(*info);
        queue.Enqueue([&copy, held] { copy = held; });
    });
    sdk.RaiseRevenue(Engine::Ads::Delivery::Worker,
                     {"REWARDED", "net", "unit", "demand", "place", 0.5, "USD", "exact"});
    AdsCallbackQueue::Action action;
    while (queue.TryDequeue(action)) action();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->NetworkName, "net");
    EXPECT_EQ(copy->Revenue, 0.5);
}

} // namespace
