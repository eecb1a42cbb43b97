// The choices the classic wizard's pages leave for the routing. Each page
// class derives from its holder, so that TGT_RecalibrationSettings::mAdvanced
// and TGT_RecalibrationSettingsShared::mAdvanced name the same variable; the
// sheet's routing reads the holders and so needs none of the page classes.
#pragma once

#include <cstdint>

#include "globals/WizardState.h"

// Page 4: the workflow chosen.
struct INF_SelectInterfaceShared {
  static inline bool m_WorkflowWizard = false;  // the assistant workflow
  static inline bool m_WorkflowStudio = false;  // the studio workflow (display matching)
};

// Page 21: the user asked for the advanced settings.
struct TGT_CalibrationSettingsShared {
  static inline bool mAdvanced = false;
};

// Page 22: the user asked to go back to the basic settings.
struct TGT_AdvancedCalibrationSettings5Shared {
  static inline bool mBasic = false;
};

// Page 47: the advanced settings asked for, the change-settings button
// pressed (read by no routing), the kind of calibration chosen (0
// recalibration, 1 calibration check, 2 full calibration) and the choice
// last asked for from outside the page.
struct TGT_RecalibrationSettingsShared {
  static inline bool mAdvanced = false;
  static inline bool mChangeSettings = false;
  static inline int64_t mCalibrationAction = 0;
  static inline int64_t mRadio = 0;
  // Sets the choice on the sheet's page 47, clearing the others; installed
  // by that page.
  static inline void (*selectOnPage)(int64_t choice) = nullptr;
  static void SetRadio(int64_t choice) {
    mRadio = choice;
    if (selectOnPage) selectOnPage(choice);
  }
};

// Page 24: the console's action (0 recalibration, 1 full calibration,
// 2 calibration check, 3 "Profile Only"); a check until the user chooses.
struct TGT_ExpertCalibrationSettingsShared {
  static inline int64_t mNextAction = 2;
};

// Page 29: the user chose Recalibrate after a check; a check has completed
// and its summary has not been shown yet (set by the check run, taken by
// the page's next showing).
struct TGT_VorpinSummaryShared {
  static inline bool mRecalibrate = false;
  static inline bool mFreshCheck = false;
};

// Page 49: the displays chosen (TGT_CorvasyncShared::mMatchMonitor) and the
// proof image its before-and-after view starts with.
struct TGT_CorvasyncPageShared : TGT_CorvasyncShared {
  static inline int64_t mProofImage = 0;
  // The lowest brightness of the displays of other computers taking part,
  // whole cd/m²; 0 when none do.
  static inline int64_t mOtherLuminance = 0;
};

// Page 0: the tab it selects when it is entered (0 proofing, 1 tuning).
struct CAL_BeforeAfterShared {
  static inline int64_t mInitialTab = 0;
};
