// The classic interface's two small dialogs that ask for one number: a
// custom target gamma (0.5 ... 3.0) and a custom target white luminance
// (2 ... 4096 cd/m²). Both are the same 350 × 175 movable modal window: the
// program icon, the value's name and its field in a group box, Cancel and
// OK. OK accepts a value within the range (mMsg 1) and otherwise beeps and
// names the range in a message box, the dialog staying open; Cancel ends
// with mMsg 2. Neither button is the default or cancel button, so Return,
// Enter and Escape close nothing.
//
// The gamma dialog leaves its window hidden when DoModal returns so that
// the caller can read GetValue; the caller then closes it (Ask does all
// three). The luminance dialog hands the value back through its argument
// and closes itself.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/CopyPasteTextField.h"
#include "dialogs/HackWindow.h"
#include "fw/canvas.h"
#include "fw/controls.h"

class CustomValueDialog : public HackWindow {
 public:
  // 1 OK with an accepted value, 2 Cancel (also any end before an accepted OK).
  int64_t mMsg = 2;

  fw::PushButton& PB_OK1() const { return *PB_OK1_; }
  fw::PushButton& PB_Cancel1() const { return *PB_Cancel1_; }
  fw::Canvas& Canvas1() const { return *Canvas1_; }
  fw::GroupBox& GroupBox1() const { return *GroupBox1_; }
  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  CopyPasteTextField& m_Value() const { return *m_Value_; }

  // The field read with the user's number conventions; empty or no number: 0.
  double GetValue() const;

  double Low() const { return look_.low; }
  double High() const { return look_.high; }

  static constexpr int kWidth = 350, kHeight = 175;

 protected:
  struct Look {
    std::string title, caption;
    int captionLeft, captionWidth;
    const char* mask;
    double low, high;
  };
  // Keeps the look; each dialog's own form steps build the window with the
  // two builders below.
  explicit CustomValueDialog(const Look& look);

  // The window's settings and its six controls, the same in both dialogs.
  void ApplySettings();
  void AddControls();

  void Open() override;
  bool Event_KeyDown(const std::string& key) override;

  // Fills the field and gives it the focus.
  void PutValueText(const std::string& text);

 private:
  void PB_OK1_Action();
  void PB_Cancel1_Action();

  Look look_;
  fw::PushButton* PB_OK1_ = nullptr;
  fw::PushButton* PB_Cancel1_ = nullptr;
  fw::Canvas* Canvas1_ = nullptr;
  fw::GroupBox* GroupBox1_ = nullptr;
  fw::Label* ScreenTitle_ = nullptr;
  CopyPasteTextField* m_Value_ = nullptr;
};

class CustomGammaDialog : public CustomValueDialog {
 public:
  CustomGammaDialog();

  // Shows the dialog modally for this gamma; 1 or 2 (mMsg). The window is
  // left hidden and open for GetValue.
  int64_t DoModal(double gamma);
  // "#.00" with one trailing "0" removed: 2.2 → "2.2", 2 → "2.0", 0.8 → ".8".
  void SetValue(double gamma);

  // A whole use: a new dialog for `gamma`, and on OK the typed gamma into
  // it; the window is closed before it returns. 1 OK, 2 Cancel.
  static int64_t Ask(double& gamma);

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
};

class CustomLuminanceDialog : public CustomValueDialog {
 public:
  CustomLuminanceDialog();

  // Shows the dialog modally for this luminance (−1: none); on OK the typed
  // value is written back, on Cancel it is left alone. The window is closed
  // when it returns 1 or 2 (mMsg).
  int64_t DoModal(double& luminance);
  // The plain number text; −1 leaves the field empty.
  void SetValue(double luminance);

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
};
