/*
 * Checks the functions that turn seed stats into bar fills between 0 and 1 and into short number
 * text. One table pairs a function pointer with an input and the fill it must give, and a single
 * loop runs the rows. A second test compares formatted strings directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"

namespace {

using Runtime::UI::SeedBreeding::SeedCatalogDetailsView;

TEST(SeedCatalogNormalizers, FillsForTheStatBars) {
    struct Case {
        float (*normalize)(float);
        float value, fill;
    };
    // NaN compares false with everything, so a clamp built on comparisons can let it through; its
    // row pins it to an empty bar.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {&SeedCatalogDetailsView::NormalizeDamage, 7.5f, 0.5f},
        {&SeedCatalogDetailsView::NormalizeDamage, 30.0f, 1.0f},
        {&SeedCatalogDetailsView::NormalizeDamage, -2.0f, 0.0f},
        {&SeedCatalogDetailsView::NormalizeDamage, nan, 0.0f},
        // A faster attack fills more.
        {&SeedCatalogDetailsView::NormalizeAttackSpeed, 1500.0f, 0.5f},
        {&SeedCatalogDetailsView::NormalizeAttackSpeed, 0.0f, 1.0f},
        {&SeedCatalogDetailsView::NormalizeAttackSpeed, 4000.0f, 0.0f},
        {&SeedCatalogDetailsView::NormalizeAttackSpeed, -1.0f, 1.0f},
        {&SeedCatalogDetailsView::NormalizeRange, 3.5f, 0.5f},
        {&SeedCatalogDetailsView::NormalizeRange, 9.5f, 1.0f},
        {&SeedCatalogDetailsView::NormalizeRange, -1.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.normalize(c.value), c.fill) << c.value;
}

TEST(SeedCatalogNormalizers, NumbersHaveAtMostTwoDecimalsWithoutTrailingZeros) {
    EXPECT_EQ(SeedCatalogDetailsView::FormatNumber(7.5f), "7.5");
    EXPECT_EQ(SeedCatalogDetailsView::FormatNumber(20.0f), "20");
    // The third decimal is rounded, not cut, which would give 1.45.
    EXPECT_EQ(SeedCatalogDetailsView::FormatNumber(1.456f), "1.46");
    EXPECT_EQ(SeedCatalogDetailsView::FormatNumber(0.0f), "0");
}

} // namespace
