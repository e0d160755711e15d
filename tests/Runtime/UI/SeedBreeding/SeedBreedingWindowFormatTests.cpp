/*
 * Checks the text the seed breeding window produces for durations, chances and failures, calling
 * its formatting methods directly with no scene or window on screen.
 */
#include <gtest/gtest.h>

#include "Runtime/SeedBreeding/SeedBreedingFailure.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"

namespace {

using Runtime::SeedBreeding::SeedBreedingFailure;
using Runtime::UI::SeedBreeding::SeedBreedingWindow;

// Without a clock the window counts a 240-second day: one game minute is 1/6 s.
TEST(SeedBreedingWindowFormats, DurationsInDaysHoursAndMinutes) {
    const SeedBreedingWindow window;
    struct Case {
        float seconds;
        const char* text;
    };
    // 15 s is 90 game minutes, so 1 h 30 min. Part of a minute rounds up: 240.1 s is a day and 0.6
    // of a minute, shown as 1. Zero minutes are left out after hours, and negative time counts as
    // 0.
    const Case cases[] = {
        {15.0f, "1 ч 30 мин"}, {240.0f, "1 д 0 ч"}, {240.1f, "1 д 0 ч 1 мин"}, {0.01f, "1 мин"}, {0.0f, "0 мин"},
        {-5.0f, "0 мин"},      {40.0f, "4 ч"},      {2.0f, "12 мин"},
    };
    for (const Case& c : cases) EXPECT_EQ(window.FormatGameDuration(c.seconds), c.text) << c.seconds;
}

TEST(SeedBreedingWindowFormats, ChancesRoundHalfToEven) {
    // An epic chance of 0.125 reads 88% rare and 12% epic.
    EXPECT_EQ(SeedBreedingWindow::FormatChance(0.875f), "88%");
    // Both values fall on a half: 87.5 goes up to 88 and 12.5 down to 12, so the pair still adds
    // up to 100.
    EXPECT_EQ(SeedBreedingWindow::FormatChance(0.125f), "12%");
    // Values outside 0 to 1 are clamped before display.
    EXPECT_EQ(SeedBreedingWindow::FormatChance(1.5f), "100%");
    EXPECT_EQ(SeedBreedingWindow::FormatChance(-0.2f), "0%");
}

TEST(SeedBreedingWindowFormats, EachFailureHasItsText) {
    struct Case {
        SeedBreedingFailure failure;
        const char* text;
    };
    const Case cases[] = {
        {SeedBreedingFailure::Locked, "Скрещиватель пока не открыт."},
        {SeedBreedingFailure::Busy, "Верстак уже занят."},
        {SeedBreedingFailure::InvalidInput, "Выбраны неподходящие материалы."},
        {SeedBreedingFailure::InventoryFull, "В инвентаре нет места для результата."},
        {SeedBreedingFailure::KnownNoResult, "Эта пара уже не дала результата. Выберите другое семя или ген."},
        {SeedBreedingFailure::None, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SeedBreedingWindow::FailureText(c.failure), c.text);
}

} // namespace
