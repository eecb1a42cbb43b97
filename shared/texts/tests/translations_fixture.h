#pragma once

// Every test runs with the framework's translations read from an empty folder
// of its own and with no language variable set; a test writes the
// translation files it needs there.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace texts::testing {

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes <code>.json holding these key -> text pairs.
    void Write(const std::string& code, const std::map<std::string, std::string>& texts);
    void WriteRaw(const std::string& code, const std::string& content);

private:
    std::map<std::string, std::optional<std::string>> saved_;
    std::filesystem::path folder_;
};

}  // namespace texts::testing
