// The offer window: one panel per offer (FreeUpdate for the free update,
// PaidUpgrade for the paid upgrade), each with its headline, the latest and
// the installed version, the server's information text, a "Don't show me
// this again" box and Later, Cancel and OK. The window decides nothing: it
// lays out what is offered, waits for the first button of either panel and
// reports which one it was; the caller reads the boxes.
//
// Layout: 660 wide; each panel 330 high, 182 when its information text is
// empty (the text box hidden, the box, caption and buttons moved up by 148).
// Panels not offered are hidden and take no height; the upgrade panel sits
// below the update panel, or at the top alone. The dotted separator along
// the upgrade panel's top edge shows only when both panels show. None of the
// buttons answers Return, Enter or Escape.
#pragma once

#include <string>
#include <vector>

#include "classiccontrols/StaticTextEX.h"
#include "classiccontrols/StyledStaticText.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/window.h"

class SoftwareUpdateUpgrade : public fw::ContainerControl {
 public:
  static constexpr int kHeight = 330;

  SoftwareUpdateUpgrade();

  fw::PushButton* rVal = nullptr;  // the button the user pressed

  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Label& mLatest() const { return *mLatest_; }
  fw::Label& mCurrent() const { return *mCurrent_; }
  fw::CheckBox& IDNEVER() const { return *IDNEVER_; }
  StaticTextEX& StaticTextEX1() const { return *StaticTextEX1_; }
  fw::PushButton& IDLATER() const { return *IDLATER_; }
  fw::PushButton& IDCANCEL() const { return *IDCANCEL_; }
  fw::PushButton& IDOK() const { return *IDOK_; }
  fw::Canvas& Canvas1() const { return *Canvas1_; }
  fw::Canvas& mLine() const { return *mLine_; }
  StyledStaticText& mInfo() const { return *mInfo_; }

  // Hides the information box and shortens the panel by its height, moving
  // the controls below it up.
  void HideInfo();

  // The three buttons' handlers, each given its button: the first press in
  // either panel ends the window's modal run.
  void IDLATER_Action(fw::PushButton& button);
  void IDCANCEL_Action(fw::PushButton& button);
  void IDOK_Action(fw::PushButton& button);

 protected:
  void Event_Opening() override;

 private:
  void _LinkCC();
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void Pressed(fw::PushButton& button);

 private:
  // The controls, set as they are created.
  fw::Label* ScreenTitle_ = nullptr;
  fw::Label* mLatest_ = nullptr;
  fw::Label* mCurrent_ = nullptr;
  fw::CheckBox* IDNEVER_ = nullptr;
  StaticTextEX* StaticTextEX1_ = nullptr;
  fw::PushButton* IDLATER_ = nullptr;
  fw::PushButton* IDCANCEL_ = nullptr;
  fw::PushButton* IDOK_ = nullptr;
  fw::Canvas* Canvas1_ = nullptr;
  fw::Canvas* mLine_ = nullptr;
  StyledStaticText* mInfo_ = nullptr;
};

class SoftwareUpdateAvailable : public fw::Window {
 public:
  SoftwareUpdateAvailable();

  SoftwareUpdateUpgrade& FreeUpdate() const { return *freeUpdate_; }
  SoftwareUpdateUpgrade& PaidUpgrade() const { return *paidUpgrade_; }

  // Lays out the offers, runs the window modally until a button of either
  // panel is pressed and hands each panel's pressed button (or nullptr) out.
  void ShowModal(bool offerUpdate, const std::string& updateInfo, fw::PushButton*& updateAnswer, bool offerUpgrade,
                 const std::string& upgradeInfo, fw::PushButton*& upgradeAnswer);

 protected:
  void Event_Opening() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  SoftwareUpdateUpgrade* freeUpdate_ = nullptr;
  SoftwareUpdateUpgrade* paidUpgrade_ = nullptr;
};
