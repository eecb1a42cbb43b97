#pragma once

// Every test runs with the framework's translations read from an empty folder
// of its own and with no language variable set; a test writes the
// translation files it needs there.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace texts::testing {

// The rows of a list text: split at CR, LF or CR LF.
std::vector<std::string> SplitLines(const std::string& text);
// What the program at `path` (text-dump) writes to its standard output; its
// exit status in `status`.
std::string ReadProgramOutput(const std::string& path, int& status);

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
