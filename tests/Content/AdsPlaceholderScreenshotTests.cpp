// The desktop's stand-in advert and consent form over the garden, in each language: a card
// on its own canvas above every window, its texts drawn in full and readable.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Ads/LocalAdPlaceholder.h"
#include "Engine/Ads/LocalAdsSdk.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Engine::Ads::AdType;
using Engine::Ads::LocalAdsSdk;
using Runtime::Localization::GameLocalization;

// The order matters: Check casts the value to an index into its list of picture names, so a new
// card needs a name at the same position.
enum class Card { Interstitial, Rewarded, Consent };

// Each test instance pairs a language with a card. SetUp selects the language before Check creates
// the SDK, and Check then loads the adverts, shows the chosen card and inspects both the picture
// and the labels behind it.
class AdsPlaceholderScreens
    : public TestSupport::GameplayScreenTest<1280, 720, ::testing::TestWithParam<std::tuple<const char*, Card>>> {
protected:
    // A return from the base SetUp does not mean that the screen exists: it may have skipped the
    // test or failed, and then nothing more should be prepared.
    void SetUp() override {
        GameplayScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        GameLocalization::SetPreviewLanguage(std::get<0>(GetParam()));
    }
    // The SDK was built on the host's scenes, so it goes before the base class tears down. The
    // preview language is static and would carry over into later tests, hence the return to
    // Russian.
    void TearDown() override {
        sdk_.reset();
        GameplayScreenTest::TearDown();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
    }

    void Check() {
        const Card card = std::get<1>(GetParam());
        Engine::Ads::LocalAdsOptions options;
        // No artificial start-up delay, so the wait below covers just the loading.
        options.InitializeDelaySeconds = 0.0;
        // The SDK does not know the game's language tables, so the translation is handed in as a
        // callback.
        options.Translate = [](const std::string& text) { return GameLocalization::Translate(text); };
        sdk_ = std::make_unique<LocalAdsSdk>(host_->Scenes(), store_, options);
        sdk_->Initialize("key", {AdType::Interstitial, AdType::Rewarded});
        // The stand-in loads on its worker thread, in real time.
        for (int i = 0; i < 200 && !(sdk_->IsLoaded(AdType::Interstitial) && sdk_->IsLoaded(AdType::Rewarded)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The wait lasts at most 200 sleeps of 10 ms, about two seconds, and also ends without
        // success. This assertion catches that for the rewarded video, and ShowInterstitial is
        // asserted where it is used.
        ASSERT_TRUE(sdk_->IsLoaded(AdType::Rewarded));
        // Capturing starts before the card is shown, so a missing-glyph message raised while its
        // texts are drawn is seen by the check further down.
        Engine::CaptureLogScope log;
        if (card == Card::Interstitial) {
            ASSERT_TRUE(sdk_->ShowInterstitial());
        } else if (card == Card::Rewarded) {
            ASSERT_TRUE(sdk_->ShowRewardedVideo());
        } else {
            sdk_->ConsentManager()->ShowPrivacyOptionsForm();
        }
        Step(3);
        Engine::Ads::LocalAdPlaceholder* shown = sdk_->Placeholder();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetGameObject().GetComponent<Engine::UI::Canvas>()->SortingOrder(), LocalAdsSdk::SortingOrder);
        const char* names[] = {"interstitial", "rewarded", "consent"};
        // Gives each combination its own picture, for example "ad-rewarded-zh".
        const auto picture = Shoot(std::string("ad-") + names[static_cast<int>(card)] + "-" + std::get<0>(GetParam()));
        const TestSupport::Screenshot shot{Width, Height, picture.Pixels};

        // The garden is shaded over, corner to corner.
        const glm::vec3 corner = TestSupport::MeanColor(shot, {0, 0, 200, 100});
        // The three channels together stay below 0.45, an average of 0.15 each, which a garden
        // left unshaded should exceed.
        EXPECT_LT(corner.r + corner.g + corner.b, 0.45f);
        for (Engine::UI::TextLabel* label : shown->GetGameObject().GetComponentsInChildren<Engine::UI::TextLabel>()) {
            // An empty label has no pixels whose contrast could be measured.
            if (label->DisplayedText().empty()) continue;
            SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
            EXPECT_FALSE(label->IsTextTruncated());
            EXPECT_TRUE(TestSupport::TextContrastAtLeast(
                shot, TestSupport::ScreenBox(*label->GetComponent<Engine::UI::RectTransform>(), Height), 2.5f));
        }
        EXPECT_FALSE(log.Contains("has no glyph"));
        // The exact title is compared in Russian; the other languages rely on the general checks
        // for truncation, contrast and glyphs.
        if (std::string(std::get<0>(GetParam())) == "ru") {
            EXPECT_EQ(shown->GetGameObject()
                          .GetTransform()
                          .Find("Card/Title")
                          ->GetGameObject()
                          .GetComponent<Engine::UI::TextLabel>()
                          ->Text(),
                      card == Card::Consent ? "Реклама и конфиденциальность" : "Рекламная пауза");
        }
        // The countdown text must contain 4 for an interstitial and 6 for a rewarded video. The
        // consent form is left out of this check.
        if (card != Card::Consent) {
            EXPECT_NE(shown->CountdownText().find(card == Card::Interstitial ? "4" : "6"), std::string::npos)
                << shown->CountdownText();
        }
    }

    // Declared before the SDK that is given it, so it is destroyed after it.
    Engine::Ads::MemoryTcfConsentStore store_;
    std::unique_ptr<LocalAdsSdk> sdk_;
};

TEST_P(AdsPlaceholderScreens, ReadsOverTheGarden) { Check(); }

// Three languages times three cards make nine test instances.
INSTANTIATE_TEST_SUITE_P(Languages, AdsPlaceholderScreens,
                         ::testing::Combine(::testing::Values("ru", "en", "zh"),
                                            ::testing::Values(Card::Interstitial, Card::Rewarded, Card::Consent)));

} // namespace
