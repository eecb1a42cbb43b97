// The two first-run consent windows of the main application and the start-up
// step that shows them.
//
// SoftwareUpdatePrompt asks whether the application may check for updates
// by itself ("SU_Check"); ShareInformationPrompt whether calibration data
// and error messages may be shared ("shareInformation"). The twins share one
// layout (600 × 300, movable modal, no title-bar buttons): icon, question,
// Yes (PB_OK) right of No (PB_Cancel2), a separator, the explanation. Yes
// stores True and No stores False under the prompt's key in
// Globals::gNewPrefs (the file is rewritten before the window hides);
// neither button is a default or cancel button, so Return, Enter and Escape
// do nothing. A user's close (a window manager's close, Alt+F4) answers No:
// no consent is taken from a window closed without an answer.
#pragma once

#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/window.h"

// What tells the twins apart.
struct ConsentPromptTexts {
  std::string question;
  int questionHeight;
  std::string explanation;
  std::string preferenceKey;
};

class ConsentPrompt : public fw::Window {
 public:
  explicit ConsentPrompt(ConsentPromptTexts texts);

  fw::Canvas& Canvas1() const { return *Canvas1_; }
  fw::Label& m_Text() const { return *m_Text_; }
  fw::PushButton& PB_OK() const { return *PB_OK_; }
  fw::PushButton& PB_Cancel2() const { return *PB_Cancel2_; }
  fw::Line& Separator1() const { return *Separator1_; }
  fw::Label& m_Text1() const { return *m_Text1_; }

  const std::string& PreferenceKey() const { return texts_.preferenceKey; }

 protected:
  void Event_Opening() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  bool Event_CancelClosing(bool appQuitting) override;

 protected:
  // The form the twins share; each twin's own form steps run them.
  void LayoutPrompt();
  void CreatePromptControls();

 private:
  void PB_OK_Action();
  void PB_Cancel2_Action();
  void Answer(bool yes);

  ConsentPromptTexts texts_;

 private:
  // The controls, set as they are created.
  fw::Canvas* Canvas1_ = nullptr;
  fw::Label* m_Text_ = nullptr;
  fw::PushButton* PB_OK_ = nullptr;
  fw::PushButton* PB_Cancel2_ = nullptr;
  fw::Line* Separator1_ = nullptr;
  fw::Label* m_Text1_ = nullptr;
};

class SoftwareUpdatePrompt : public ConsentPrompt {
 public:
  SoftwareUpdatePrompt();

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
};

class ShareInformationPrompt : public ConsentPrompt {
 public:
  ShareInformationPrompt();

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
};

// The consent windows' title: the application's name (blanks kept), a blank
// and its short version, the former run-together name "TavrelX2" shown as
// "Tavrel X2".
std::string ConsentPromptTitle();
// The same rule for any name and version.
std::string ConsentPromptTitle(const std::string& applicationName, const std::string& version);

// The first-run step of the start-up: when "firstRun" reads True, shows the
// update prompt, then the sharing prompt (each modally, closed after), then
// stores False under "firstRun". Nothing when it reads False.
void RunFirstRunConsent();
