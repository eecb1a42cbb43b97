// The display chooser's test world: the display-setup world (virtual
// displays, records in a temporary XDG_CONFIG_HOME) with the driven clock,
// a window on the main display holding the panel, its Changed events
// counted, real clicks on the pop-up and the boxes, and the record files
// written since a mark counted through inotify.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "displaysetup/displaySetupChooser.h"
#include "setup_env.h"
#include "toolkit/window.h"

namespace chooser_env {

class ChooserTest : public setup_env::SetupTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Three displays side by side: 1 (main, "Dell One"), 2 ("Sam Two") and 3
  // ("LG Three"), each with a name-less EDID.
  void UseThreeDisplays();
  // A window at 100, 100 on the main display with the panel in it (its
  // menu's opening fills it); Changed is counted from then on.
  void OpenPanel();
  static void RunFor(int64_t ms);
  // The pointer onto the control, then a click in its middle.
  void ClickOn(fw::Control& control);
  void ClickAt(fw::Control& control, int x, int y);
  // A click on the pop-up, then on the row of the open list.
  void ChooseRow(int row);
  // The texts of the pop-up's entries.
  std::vector<std::string> EntryTexts() const;
  int SelectedIndex() const;
  // The content of the sheet that is up: the switch sheet or the edit sheet.
  TavrelUI::OmbrixModalContainer* SheetContent() const;
  // Lets the sheet slide in or out.
  static void Slide();

  // Starts counting record files written (renamed into the record folder).
  void StartCountingWrites();
  // Record files written since StartCountingWrites (or the last call), by
  // file name.
  std::map<std::string, int> TakeWrites();
  // The record file name of a display (named after its system name).
  std::string RecordFileOf(const plugins::Lumtra& display) const;

  std::shared_ptr<TavrelUI::OmbrixWindow> window;
  displaySetupChooser* panel = nullptr;
  int changes = 0;

 private:
  int inotify_ = -1;
};

}  // namespace chooser_env
