// Rows of the form table (forms_table.h) for the ombrix group.
#include <memory>

#include "displaysetup/displaySetupBacklight.h"
#include "displaysetup/modalDisplayChange.h"
#include "forms_table.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "measuring/calibrationProgressContainer.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "measuring/ombrixPreCalDialog.h"
#include "measuring/ombrixVorpinDialog.h"
#include "overview/overviewInformation.h"
#include "proofviews/OmbrixProofContainer.h"
#include "ui/menu_window.h"
#include "viewprofile/ombrixProofFullScreenWindow.h"

namespace forms_test {
namespace {

// The full-screen window over a gallery stand-in that outlives it.
std::shared_ptr<ombrixProofFullScreenWindow> NewFullScreenWindow() {
  struct Held {
    std::shared_ptr<TavrelUI::OmbrixProofContainer> owner = std::make_shared<TavrelUI::OmbrixProofContainer>();
    std::shared_ptr<ombrixProofFullScreenWindow> window =
        std::make_shared<ombrixProofFullScreenWindow>(*owner, Globals::gGamma, nullptr, nullptr);
  };
  auto held = std::make_shared<Held>();
  return std::shared_ptr<ombrixProofFullScreenWindow>(held, held->window.get());
}

const FormCase kRows[] = {
    FormRowMadeBy<TavrelUI::GraffitiMenuWindow>(
        "GraffitiMenuWindow", kLayoutAndControls,
        [] { return std::make_shared<TavrelUI::GraffitiMenuWindow>(nullptr, nullptr); }),
    FormRow<ombrixMainWindow>("ombrixMainWindow", kLayoutAndOneBatch),
    FormRow<displaySetupBacklight>("displaySetupBacklight", kLayoutAndOneBatch),
    FormRowMadeBy<modalDisplayChange>("modalDisplayChange", kLayoutAndOneBatch,
                                      [] { return std::make_shared<modalDisplayChange>(Globals::gGamma); }),
    FormRow<calibrationProgressContainer>("calibrationProgressContainer", kLayoutAndOneBatch),
    FormRow<ombrixVorpinDialog>("ombrixVorpinDialog", kLayoutAndOneBatch),
    FormRow<ombrixCalibrateDialog>("ombrixCalibrateDialog", kLayoutAndOneBatch, int64_t{0}, false),
    FormRow<ombrixPreCalDialog>("ombrixPreCalDialog", kLayoutAndOneBatch, int64_t{0}),
    FormRowMadeBy<ombrixProofFullScreenWindow>("ombrixProofFullScreenWindow", kLayoutAndOneBatch, NewFullScreenWindow),
    FormRow<overviewInformation>("overviewInformation", kLayoutAndControls),
};
INSTANTIATE_TEST_SUITE_P(Ombrix, EveryForm, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace forms_test
