// The maintenance window, which start-up opens when the Control key is held
// down as it begins: it opens the folder of the program, the preferences
// folder and the two profile folders in the file manager, and sets the
// preferences file and the folder of display records aside under a dated
// name (nothing is deleted), so a user with broken settings can start
// clean. Done or the close box ends it and start-up goes on.
#pragma once

#include "dialogs/HackWindow.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/files.h"

class Utility : public HackWindow {
  bool settingsApplied_;

 public:
  Utility();

  fw::Label& ScreenTitle;
  fw::PushButton& m_OpenAppFolder;
  fw::Label& StaticText2;
  fw::Label& m_Status;
  fw::PushButton& m_OpenPrefFolder;
  fw::Label& StaticText3;
  fw::PushButton& m_OpenColorFolder;
  fw::Label& StaticText4;
  fw::PushButton& m_DoneButton;
  fw::PushButton& m_DeletePrefs;
  fw::Label& StaticText5;
  fw::Label& StaticText6;
  fw::PushButton& m_DeleteDisplayInfo;
  fw::Label& m_Info;
  fw::Label& StaticText7;
  fw::Canvas& Canvas1;

  void m_OpenAppFolder_Action();
  void m_OpenPrefFolder_Action();
  void m_OpenColorFolder_Action();
  void m_DoneButton_Action();
  void m_DeletePrefs_Action();
  void m_DeleteDisplayInfo_Action();

 protected:
  void Open() override;
  bool Event_KeyDown(const std::string& key) override;

 private:
  bool ApplySettings();
  // Both lines show "*" while an action runs.
  void BeginAction();
  // Gives the item its dated name beside itself and shows the outcome.
  void SetAside(fw::FolderItem item, const fw::Date& now);
};
