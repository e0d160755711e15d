/*
 * Checks the command line parser from the outside: which argument lists it accepts, which it
 * refuses, and the words a refusal carries. Parse takes the arguments without a program name,
 * returns an optional and leaves its reason in the string passed as the second argument. The tests
 * therefore look at the optional first and search the string only after a refusal. They share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include "App/CommandLine.h"

namespace {

struct BadCase {
    std::vector<std::string> Args;
    // Matched as a substring, so the wording around it may change without breaking the row.
    const char* ErrorFragment;
};

TEST(CommandLine, RejectsBadFlagsWithAClearMessage) {
    // The seed rows sit where a lenient number parser would slip: "-1" could wrap to a huge
    // unsigned value, "12x" could stop at 12, and 18446744073709551616 is 2^64, one more than 64
    // bits hold.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "missing value after --frames"},
        {{"--frames", "0"}, "positive whole number"},
        {{"--frames", "12x"}, "positive whole number"},
        {{"--width", "-5"}, "positive whole number"},
        {{"--input-mode", "tablet"}, "pc or mobile"},
        {{"--seed"}, "missing value after --seed"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "+1"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "--seed needs a whole number"},
        {{"--seed", ""}, "--seed needs a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--width", "16000"}, "--width can be at most 7680, got '16000'"},
        {{"--height", "4321"}, "--height can be at most 4320, got '4321'"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(App::CommandLine::Parse(c.Args, error).has_value()) << c.Args.front();
        EXPECT_NE(error.find(c.ErrorFragment), std::string::npos) << error;
    }
}

TEST(CommandLine, ReadsEveryFlag) {
    std::string error;
    // The seed is 2^64 - 1, the largest accepted, which a signed or floating-point step on the way
    // would spoil. Width and height differ so that a swap would show.
    const auto line = App::CommandLine::Parse({"--headless", "--frames", "30", "--data-dir", "/tmp/g", "--screenshot",
                                               "out.png", "--width", "640", "--height", "360", "--input-mode", "mobile",
                                               "--input-script", "play.txt", "--record-input", "kept.txt", "--seed",
                                               "18446744073709551615"},
                                              error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_TRUE(line->Headless);
    EXPECT_EQ(line->Frames, 30);
    EXPECT_EQ(line->DataDirectory, "/tmp/g");
    EXPECT_EQ(line->Screenshot, "out.png");
    EXPECT_EQ(line->Width, 640);
    EXPECT_EQ(line->Height, 360);
    EXPECT_EQ(line->InputMode, "mobile");
    EXPECT_EQ(line->InputScript, "play.txt");
    EXPECT_EQ(line->RecordInput, "kept.txt");
    EXPECT_EQ(line->Seed, 18446744073709551615u);

    const auto plain = App::CommandLine::Parse({"--seed", "0"}, error);
    ASSERT_TRUE(plain.has_value()) << error;
    EXPECT_EQ(plain->Seed, 0u) << "0 is a seed like any other";
    EXPECT_FALSE(App::CommandLine::Parse({}, error)->Seed.has_value()) << "no seed means one is drawn";
}

TEST(CommandLine, TheHelpListsEveryFlag) {
    const std::string usage = App::CommandLine::Usage();
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--screenshot", "--width", "--height", "--input-mode",
                             "--input-script", "--record-input", "--seed", "--help"}) {
        // The trailing space stops a longer option from counting as a shorter one: "--seeded"
        // would not pass for "--seed".
        EXPECT_NE(usage.find(std::string(flag) + " "), std::string::npos) << flag;
    }
}

TEST(CommandLine, TheLargestWindowIsAcceptedAndTheHelpGivesTheDefaults) {
    std::string error;
    // Exactly the limits, so they are inclusive: 4320 passes here while 4321 is refused above.
    const auto line = App::CommandLine::Parse({"--width", "7680", "--height", "4320"}, error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_EQ(line->Width, 7680);
    EXPECT_EQ(line->Height, 4320);
    const std::string usage = App::CommandLine::Usage();
    EXPECT_NE(usage.find("1280x720"), std::string::npos) << usage;
    EXPECT_NE(usage.find("600"), std::string::npos) << usage;
}

TEST(CommandLine, TheStoreUpdateFlagTakesAvailableOrDownloaded) {
    std::string error;
    for (const char* state : {"available", "downloaded"}) {
        const auto line = App::CommandLine::Parse({"--store-update", state}, error);
        ASSERT_TRUE(line.has_value()) << error;
        EXPECT_EQ(line->StoreUpdate, state);
    }
    EXPECT_TRUE(App::CommandLine::Parse({}, error)->StoreUpdate.empty()) << "no store unless asked for";
    EXPECT_FALSE(App::CommandLine::Parse({"--store-update", "ready"}, error).has_value());
    // Has to run before the next Parse, which is handed the same string.
    EXPECT_NE(error.find("--store-update must be available or downloaded, got 'ready'"), std::string::npos) << error;
    EXPECT_FALSE(App::CommandLine::Parse({"--store-update"}, error).has_value());
    EXPECT_NE(App::CommandLine::Usage().find("--store-update available|downloaded"), std::string::npos);
}

} // namespace
