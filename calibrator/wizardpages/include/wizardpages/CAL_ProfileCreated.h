// Page 46 of the classic wizard: the new profile has been created, saved and
// put in use; the page names its file and the folder it was saved to.
#pragma once

#include <string>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

class CAL_ProfileCreated : public WizardPage {
 public:
  CAL_ProfileCreated();

  // The instruction, with the display's current profile named.
  void OnSetActive() override;

  // "Your new profile ... use this new profile." and, on a second line,
  // "Your profile (<file>) has been saved to <folder>": the file is the
  // path's last part, the folder what comes before its last delimiter. A
  // path without a delimiter is all file name, with an empty folder; an
  // empty path gives the first line alone. The delimiter is this page's
  // unless a holder of the same message gives its own.
  static std::string CreatedText(const std::string& path, const std::string& delimiter = kPathDelimiter());
  // The delimiter of a profile path (a localised constant, "/").
  static std::string kPathDelimiter();

  fw::Canvas& CheckMarkCanvas() const { return *CheckMarkCanvas_; }
  fw::Label& m_Instructions1() const { return *m_Instructions1_; }
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Label& BeforeYouBegin() const { return *BeforeYouBegin_; }
  fw::Label& m_Instructions2() const { return *m_Instructions2_; }

 protected:
  void Event_Opening() override;
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);

 private:
  void _LinkCC();
  void Layout();
  void CreateControls();
  void _CreateControls0();
  fw::Canvas* CheckMarkCanvas_ = nullptr;
  fw::Label* m_Instructions1_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
  fw::Label* BeforeYouBegin_ = nullptr;
  fw::Label* m_Instructions2_ = nullptr;
};
