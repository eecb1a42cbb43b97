/*
 * Finds a help page in the folder of the current language and hands it to the one shared help
 * engine. The engine is made on first use unless SetUniHelp has put one in place.
 */
#include "globals/HelpPages.h"

#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "texts/QVN_21_Strings.h"

namespace {

std::unique_ptr<UniHelpEngine>& Engine() {
  static std::unique_ptr<UniHelpEngine> engine;
  return engine;
}

}  // namespace

// The reference holds until SetUniHelp replaces the engine. After SetUniHelp with null, the next
// call here makes a new one.
UniHelpEngine& UniHelp() {
  if (!Engine()) Engine() = std::make_unique<UniHelpEngine>();
  return *Engine();
}

void SetUniHelp(std::unique_ptr<UniHelpEngine> engine) { Engine() = std::move(engine); }

namespace Utils {

void DisplayHelpFile(const std::string& pageName) {
  const std::string language = QVN_21_Strings::kLanguage();
  std::optional<fw::FolderItem> folder = HasRunningApp() ? RunningApp().HelpFolder() : std::nullopt;
  if (folder) {
    // A name with "/" makes an invalid child, which never exists.
    fw::FolderItem page = folder->Child(language).Child(pageName);
    if (page.Exists() && !page.IsFolder()) {
      UniHelp().Run(page);
      return;
    }
  }
  fw::MsgBox("Couldn't locate Help file named " + language + "/" + pageName + ".");
}

void Load5orXHelp(fw::HTMLViewer&, const fw::FolderItem&) {}

void Load5orXHelp(fw::HTMLViewer&, const std::string&, const fw::FolderItem&) {}

// Without everywhere, the name changes only next to a space: "my Tavrel5." becomes "my TavrelX.",
// but "(Tavrel5)" stays. The text is written only if something changed.
bool Load5orXHelpStringScanAndUpdate(std::string& text, bool& flag, bool everywhere) {
  flag = false;
  std::string changed = text;
  if (everywhere) {
    fw::ReplaceAll(changed, "Tavrel5", "TavrelX");
  } else {
    fw::ReplaceAll(changed, "Tavrel5 ", "TavrelX ");
    fw::ReplaceAll(changed, " Tavrel5", " TavrelX");
  }
  if (changed == text) return false;
  text = changed;
  return true;
}

}  // namespace Utils
