/*
 * Gives each test a private translations folder and an environment without language settings, and
 * puts the environment back afterwards. Tests write a language file through Write, which builds
 * the JSON and passes it to WriteRaw; that stores the file and makes the framework read its
 * translations again. Two free helpers split list texts and capture a program's output.
 */
#include "translations_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "fw/localize.h"

namespace texts::testing {

// CR LF counts as one break, while LF CR counts as two. "a\r\nb\r" gives "a", "b" and "", and an
// empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// status is the plain value of pclose, so 0 means a normal exit with code 0, and other codes need
// WEXITSTATUS. It is -1 when the pipe cannot be opened.
std::string ReadProgramOutput(const std::string& path, int& status) {
    std::string out;
    FILE* pipe = popen(path.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

namespace {

constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

std::string JsonString(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters
        // below 0x20 without this cast.
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (b < 0x20) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

void TextsTest::SetUp() {
    for (const char* var : kLanguageVariables) {
        const char* value = std::getenv(var);
        // The value is copied before unsetenv, which may invalidate the pointer from getenv.
        // nullopt keeps an unset variable apart from an empty one.
        saved_[var] = value ? std::optional<std::string>(value) : std::nullopt;
        unsetenv(var);
    }
    // The process id keeps test programs that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("texts-tests-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    fw::SetTranslationsFolder(folder_.string());
}

void TextsTest::TearDown() {
    // The files go first, so the reload finds none of this test's translations.
    std::filesystem::remove_all(folder_);
    fw::ReloadTranslations();
    for (const auto& [var, value] : saved_) {
        if (value)
            setenv(var.c_str(), value->c_str(), 1);
        else
            unsetenv(var.c_str());
    }
}

void TextsTest::Write(const std::string& code, const std::map<std::string, std::string>& texts) {
    std::string json = "{";
    // The size is 1 only while json holds just the brace, so the first pair gets no comma.
    for (const auto& [key, text] : texts) json += (json.size() > 1 ? ",\n" : "\n") + JsonString(key) + ": " + JsonString(text);
    WriteRaw(code, json + "\n}\n");
}

void TextsTest::WriteRaw(const std::string& code, const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the reload.
    std::ofstream(folder_ / (code + ".json"), std::ios::binary) << content;
    fw::ReloadTranslations();
}

}  // namespace texts::testing
