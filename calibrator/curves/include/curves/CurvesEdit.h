// CurvesEdit: the target-curve editor, a floating tool window of the classic
// interface (Tools > Edit Curves, "Edit Curve"). The user shapes the current
// display's target tone curve by eye: each press of one of the nine arrow
// pairs under the chart moves that target point by 1/256 (on the channel
// chosen, or all three) and at once loads the resulting correction into the
// display. Reset puts back the target the window opened with and loads its
// correction; Cancel does so and closes; OK offers to save the target as a
// file and closes, the edits staying loaded (also when the save dialog was
// cancelled); the close box closes and keeps the edits.
//
// At most one exists: the application's Edit Curves command makes it while
// Globals::gCurvesEdit is nil and stores it there; closing clears the
// global. Whoever changes the current display's target calls SetGraphs
// while it is open.
//
// While it is open a display whose profile carries a video-card table of
// 2-byte entries computes and loads its tables at 16 bits (mGrayBalanced
// 6). The setting found at opening is put back however the window ends
// (OK, Cancel, the close box, the application quitting, the window going
// away unclosed), into the display object it was taken from.
#pragma once

#include <cstdint>
#include <optional>

#include "curves/CurveEditForm.h"
#include "fw/controls.h"
#include "globals/PluginClasses.h"

class CurvesEdit : public CurveEditForm {
 public:
  // The 16-bit table mode of the calibration library.
  static constexpr int64_t kSixteenBitGrayBalance = 6;

  CurvesEdit();
  ~CurvesEdit() override;

  fw::PushButton& m_OK() const { return FormButton(0); }
  fw::PushButton& m_Cancel() const { return FormButton(1); }
  fw::PushButton& m_Reset() const { return FormButton(2); }
  fw::PushButton& m_Help() const { return FormButton(3); }

  // mGrayBalanced of the current display when the window opened.
  int64_t mSavedGB = 0;

  // Places the arrow pairs under the chart's inputs 10 % ... 90 %; called at
  // opening and after every resize.
  void LayoutControls() override;
  // Loads the correction of the edited target into the current display;
  // the result is the library's to report.
  void ApplyEdit();
  // Puts back the target the window opened with, redraws, loads its
  // correction and refreshes the information window and the viewer.
  void DoReset();

 protected:
  void Event_Open() override;
  void Event_Close() override;
  void m_UpDownArrows_Up(int index) override;
  void m_UpDownArrows_Down(int index) override;

 private:
  // Keeps a display object's grey-balance setting and puts it back once,
  // when asked or when it ends.
  class GrayBalanceKeeper {
   public:
    explicit GrayBalanceKeeper(plugins::Lumtra display);
    ~GrayBalanceKeeper();
    GrayBalanceKeeper(const GrayBalanceKeeper&) = delete;
    GrayBalanceKeeper& operator=(const GrayBalanceKeeper&) = delete;
    int64_t saved() const { return saved_; }
    void PutBack();

   private:
    plugins::Lumtra display_;
    int64_t saved_;
    bool pending_ = true;
  };

  void Layout();
  void CreateControls();
  void _CreateControls0();
  void m_OK_Action();
  void m_Cancel_Action();
  void m_Reset_Action();
  void m_Help_Action();
  // The information window and the curves viewer, those that are open.
  static void RefreshOthers();

  std::optional<GrayBalanceKeeper> grayBalance_;
};
