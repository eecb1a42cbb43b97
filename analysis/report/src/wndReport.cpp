#include "analysis_report/wndReport.h"

#include "fw/exceptions.h"

wndReport::wndReport() {
  SetTitle("Report");
  SetBounds({0, 0, 900, 700});
}

std::shared_ptr<wndReport> wndReport::Instance() { return fw::ImplicitInstance<wndReport>(); }

void wndReport::SaveAndShowReport(const std::shared_ptr<fw::XmlDocument>& doc, const std::string& displayName) {
  document = doc;
  calls.push_back("SaveAndShowReport " + displayName);
}

void wndReport::LoadFromXML(const fw::FolderItem& file) {
  calls.push_back("LoadFromXML " + file.Path());
  const std::optional<std::string> text = fw::ReadFile(file.Path());
  if (!text) throw fw::IOException("The file " + file.Name() + " cannot be read.");
  auto doc = std::make_shared<fw::XmlDocument>(fw::XmlDocument::Parse(*text));
  document = doc;
}

bool wndReport::Event_CancelClosing(bool appQuitting) {
  if (appQuitting) return false;
  if (openprev) {
    openprev = false;
    Hide();
    return true;
  }
  Hide();
  if (!(quitting && quitting()) && onBackToStart) onBackToStart();
  return true;
}
