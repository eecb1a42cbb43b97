// Help pages: HTML files beside the application, one folder per language
// ("Support/Help Files/<language code>/<page>" in the installed data),
// opened by page name in the help viewer.
#pragma once

#include <memory>
#include <string>

#include "fw/files.h"

namespace fw {
class HTMLViewer;
}

// The help viewer: its engine opens a page file in the viewer window.
class UniHelpEngine {
 public:
  virtual ~UniHelpEngine() = default;
  // Shows the page in the viewer window, bringing the window up.
  virtual void Run(const fw::FolderItem& page);
};

// The viewer's engine, made on first use; tests install their own.
UniHelpEngine& UniHelp();
void SetUniHelp(std::unique_ptr<UniHelpEngine> engine);

namespace Utils {

// Opens the page of the running language, or tells the user it is missing:
// "Couldn't locate Help file named <language>/<page>.". A page name is a
// plain file name; one with "/" names no page.
void DisplayHelpFile(const std::string& pageName);

// The viewer's hooks for putting page content into a view; they do nothing.
void Load5orXHelp(fw::HTMLViewer& view, const fw::FolderItem& page);
void Load5orXHelp(fw::HTMLViewer& view, const std::string& pageText, const fw::FolderItem& page);

// Rewrites the device-generation word: everywhere every "Tavrel5" becomes
// "TavrelX"; otherwise only "Tavrel5 " and " Tavrel5". flag is set False.
// True when the text changed.
bool Load5orXHelpStringScanAndUpdate(std::string& text, bool& flag, bool everywhere);

}  // namespace Utils
