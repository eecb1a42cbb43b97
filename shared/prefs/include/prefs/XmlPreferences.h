// The main application's preference file (which the analysis application
// opens too): its defaults, in their order, and the two values forced after
// every read. The analysis application's copy (ApplicationKind::Analysis)
// puts no soft-proof defaults.
#pragma once

#include <functional>
#include <string>

#include "fw/files.h"
#include "prefs/Preferences.h"

class XmlPreferences final : public Preferences {
 public:
  XmlPreferences(const std::string& company, const std::string& application, const std::string& fileName);

  // Preferences::ReadFile, then "suctionCup" = "False" and "profileLocation"
  // = "1", in memory only (they reach the file with the next write).
  void ReadFile() override;
  // The main defaults, with the soft-proof defaults after "shareInformation".
  void SetDefaultValues() override;
  // The soft-proof defaults; does nothing in the analysis application.
  virtual void SetDefaultDunmorValues();
};

// The application's default soft-proof content, a folder or an image file
// (the application object's fSoftProofFolderItem), asked each time the
// soft-proof defaults are put. Without a source, or when the item it gives
// does not exist, the default of "defaultSPContentPath" is "e-mpty", the
// marker for no content.
void SetSoftProofSampleFolderSource(std::function<fw::FolderItem()> source);
