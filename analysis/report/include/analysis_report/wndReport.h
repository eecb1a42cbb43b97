// The analysis report window in its least form: it keeps the result
// document it is given or loads, shows modally and records the calls it
// got; the report's sections come with the report itself. Its closing only
// hides it: after an earlier result (openprev) it clears the flag; after a
// run it calls onBackToStart (the main window's start page) unless the
// application is quitting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/window.h"
#include "fw/xml.h"

class wndReport : public fw::Window {
 public:
  wndReport();
  // The one shared instance, made hidden when there is none.
  static std::shared_ptr<wndReport> Instance();

  // Keeps the run's document as the report's.
  void SaveAndShowReport(const std::shared_ptr<fw::XmlDocument>& document, const std::string& displayName);
  // Reads the whole file and parses it into a new document of the report;
  // read and parse errors reach the caller.
  void LoadFromXML(const fw::FolderItem& file);

  bool openprev = false;
  std::shared_ptr<fw::XmlDocument> document;
  std::vector<std::string> calls;  // "SaveAndShowReport <name>", "LoadFromXML <path>"
  std::function<void()> onBackToStart;
  std::function<bool()> quitting;  // App.fQuitting

 protected:
  bool Event_CancelClosing(bool appQuitting) override;
};
