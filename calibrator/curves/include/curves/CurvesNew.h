// CurvesNew: the new-curve window ("New Curve"), a movable modal window in
// which the user shapes a tone curve in the current display's target with
// the nine arrow pairs, as in the target-curve editor, but loads nothing
// into the display; OK saves the target's curves as a curve file. Its
// openers show it with ShowModal; the newer interface's tone-curve list
// reads mMsg to list a curve file just written.
//
// mMsg holds the outcome: 0 until a button ends the window (and after the
// close box, which keeps the steps), 2 after Cancel (the opening target
// put back), after OK the save's answer: 1 written, 2 the dialog cancelled,
// 0 not written (the failure shown). mName and mPath are the written
// file's name and path, empty otherwise.
//
// The arrows keep their form positions when the window is resized.
#pragma once

#include <cstdint>
#include <string>

#include "curves/CurveEditForm.h"
#include "fw/controls.h"

class CurvesNew : public CurveEditForm {
 public:
  CurvesNew();

  fw::PushButton& m_OK1;
  fw::PushButton& m_Cancel1;
  fw::PushButton& m_Reset1;
  fw::PushButton& m_Help1;

  int64_t mMsg = 0;
  std::string mName;
  std::string mPath;

 protected:
  void Event_Open() override;
  void Event_Close() override;
  void m_UpDownArrows_Up(int index) override;
  void m_UpDownArrows_Down(int index) override;

 private:
  void m_OK1_Action();
  void m_Cancel1_Action();
  void m_Reset1_Action();
  void m_Help1_Action();
  // The information window, the curves viewer and the editor, those that
  // are open.
  static void RefreshOthers();
};
