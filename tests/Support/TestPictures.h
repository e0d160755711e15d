#pragma once
// Screen tests only: the pictures a test writes are kept for a test that fails, to be looked
// at, and removed with their folder once it passes, so a test run leaves no pictures behind.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace TestSupport {

class TestPictures final : public ::testing::EmptyTestEventListener {
public:
    // A picture the running test has just written.
    static void Written(const std::string& path) {
        Install();
        Paths().push_back(path);
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        std::vector<std::string> paths;
        paths.swap(Paths());
        const bool failed = info.result() != nullptr && info.result()->Failed();
        for (const std::string& path : paths) {
            if (failed) {
                std::cout << "[ KEPT     ] " << path << "\n";
                continue;
            }
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            const auto folder = std::filesystem::path(path).parent_path();
            if (std::filesystem::is_empty(folder, ignored)) std::filesystem::remove(folder, ignored);
        }
    }

private:
    static std::vector<std::string>& Paths() {
        static std::vector<std::string> paths;
        return paths;
    }
    static void Install() {
        static const bool installed = [] {
            ::testing::UnitTest::GetInstance()->listeners().Append(new TestPictures);
            return true;
        }();
        (void)installed;
    }
};

} // namespace TestSupport
