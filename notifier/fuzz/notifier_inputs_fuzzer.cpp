// Any bytes through every reader of the notification helper's outside
// input: the pushed payload and the Markdown of its message, the strict
// Base64 and the application id's cipher text, the tavrelengage: URL and
// the key=value parameters, the internet date, the user defaults file and
// the push state file. None fails, and what a reader accepts holds to its
// promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fw/application.h"
#include "fw/controls.h"
#include "fw/text.h"
#include "notifier/AppManager.h"
#include "notifier/Base64.h"
#include "notifier/CommandLineHelper.h"
#include "notifier/EnvironmentsManager.h"
#include "notifier/MarkdownParser.h"
#include "notifier/PahoPushClient.h"
#include "notifier/PushClient.h"
#include "notifier/Toast.h"
#include "notifier/UserDefaults.h"

namespace {

// The helper's world, made once: the application object (the Markdown's
// runs ask for fonts) on the offscreen platform, and the defaults file in a
// folder of this process's own, as $XDG_CONFIG_HOME points it.
const std::string& DefaultsPath() {
  static const std::string* path = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    (new fw::Application("TavrelEngage"))->Open();
    const auto dir = std::filesystem::temp_directory_path() / ("notifier-inputs-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    static const std::filesystem::path kept = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(kept, ec);
    });
    auto* p = new std::string(notifier::UserDefaults::Path());
    std::filesystem::create_directories(std::filesystem::path(*p).parent_path());
    return p;
  }();
  return *path;
}

// The lines of any text; the styled runs (which look the fonts up) of the
// texts a toast shows, within the toast's bounds and laid out in a label.
void Markdown(const std::string& text, bool shown) {
  const notifier::MarkdownParser parser;
  const std::vector<notifier::MarkdownParser::Line> lines = parser.parseLines(text);
  for (const notifier::MarkdownParser::Line& line : lines)
    if (line.indentLevel < 0) std::abort();
  if (!shown) return;
  // Bounded and laid out as the toast's label has its runs.
  const std::vector<fw::TextRun> runs = notifier::Toast::shownRuns(
      parser.buildAttributedString(lines, notifier::MarkdownParser::FontFamily::SegoeUI, 13));
  if (runs.size() > notifier::Toast::kMaxShownRuns) std::abort();
  int64_t characters = 0;
  for (const fw::TextRun& run : runs) characters += fw::GraphemeCount(run.text);
  if (characters > notifier::Toast::kMaxShownCharacters) std::abort();
  fw::RichLabel label;
  label.SetRuns(runs);
  if (label.HeightForWidth(400) < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string& defaults = DefaultsPath();

  if (std::optional<notifier::PushPayload> payload = notifier::ParsePushPayload(text)) {
    if (size > notifier::kMaxPushPayloadBytes) std::abort();
    for (const char* key : {"title", "message", "url"}) {
      auto it = payload->find(key);
      if (it != payload->end() && it->second.GetType() == fw::Variant::Type::Text) Markdown(it->second.StringValue(), true);
    }
  }
  Markdown(text, false);

  if (std::optional<std::string> bytes = notifier::DecodeBase64(text))
    if (bytes->size() * 4 > text.size() * 3) std::abort();
  (void)notifier::EnvironmentsManager::decipherAppId(text, "fuzz");

  if (std::optional<std::vector<std::string>> arguments = notifier::AppManager::urlArguments(text)) {
    if (arguments->empty() || !(*arguments)[0].empty()) std::abort();
    (void)notifier::CommandLineHelper::parse(*arguments);
  }
  (void)notifier::CommandLineHelper::parse({"", text});

  (void)notifier::ParseInternetDateTime(text);

  // A new file each time: truncating the old one would make the file
  // system write it out at once.
  std::filesystem::remove(defaults);
  std::ofstream(defaults, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  if (std::optional<std::string> shown = notifier::UserDefaults::String(notifier::UserDefaults::kLastToastShownTime))
    (void)notifier::ParseInternetDateTime(*shown);
  (void)notifier::UserDefaults::String(notifier::UserDefaults::kProductLine);

  const notifier::PushState state = notifier::ReadPushState(text);
  if (!state.token.empty() && state.token.size() != 32) std::abort();
  return 0;
}
