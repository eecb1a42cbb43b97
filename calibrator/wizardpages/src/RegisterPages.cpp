/*
 * Ties wizard page classes to the fixed indexes under which the wizard sheet creates them, and
 * hands the proofer its callbacks into the application. RegisterPages fills the proofer host first
 * and then stores one maker per index. A maker builds a new page when it is called, so page state
 * starts afresh with each page object.
 */
#include "wizardpages/RegisterPages.h"

#include <memory>

#include "app/App.h"
#include "globals/AppInterface.h"
#include "mainwindow/ombrixMainWindow.h"

#include "proofer/CAL_BeforeAfter.h"
#include "wizardpages/CAL_MeasureBrightness.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/CAL_ProfileCreated.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/CAL_ProfileOverview.h"
#include "wizardpages/CAL_SaveTarget.h"
#include "wizardpages/CLR_KelvinPreset.h"
#include "wizardpages/CLR_KelvinSlider.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/INF_SoftProofStart.h"
#include "wizardpages/INF_SoftProofWorkflow.h"
#include "wizardpages/TGT_AdvancedCalibrationSettings5.h"
#include "wizardpages/TGT_AmbientAnalysis.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardpages/TGT_CalibrationSettings.h"
#include "wizardpages/TGT_Corvasync.h"
#include "wizardpages/TGT_CorvasyncSettings.h"
#include "wizardpages/TGT_Curve.h"
#include "wizardpages/TGT_DisplayTechnology.h"
#include "wizardpages/TGT_ExpertCalibrationSettings.h"
#include "wizardpages/TGT_IdentifyControls.h"
#include "wizardpages/TGT_MakeModel.h"
#include "wizardpages/TGT_Monitor.h"
#include "wizardpages/TGT_MonitorType.h"
#include "wizardpages/TGT_RecalibrationSettings.h"
#include "wizardpages/TGT_VorpinSummary.h"

namespace wizardpages {

namespace {

template <class Page>
void Register(int64_t index) {
  WizardSheet::SetPageMaker(index, [] { return std::make_unique<Page>(); });
}

}  // namespace

void FillProoferHost() {
  ProoferHost& host = WizardProofer::ApplicationHost();
  // Assigning a fresh host drops what an earlier call stored, so without a matching application
  // the host stays at its defaults.
  host = ProoferHost{};
  // The cast yields null when the running application is of another class; that case ends here
  // like having none.
  App* app = HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr;
  if (!app) return;
  host.proofFolder = app->fProofFolder;
  host.workingSpacesFolder = app->fWorkingSpacesFolder;
  // The callbacks below capture the raw application pointer, so they must not be called once that
  // object is destroyed.
  host.beep = [app] { app->DoBeep(); };
  host.alert = [app](const std::string& message) { app->DoAlert(message, false, false, true); };
  host.screenCenteredAlert = [app](const std::string& message, const plugins::Lumtra& display) {
    app->DoScreenCenteredAlert(message, display, true, false, false);
    // The answer is read from the application's member after the alert call has returned.
    return app->fDSA;
  };
  host.jumpIntoTavrelProof = [app] {
    // The main window is looked up when the callback runs, so one created after registration is
    // still found; null or another class does nothing.
    if (auto* main = dynamic_cast<ombrixMainWindow*>(app->AppDialogOmbrix)) main->JumpIntoTavrelProof();
  };
}

void RegisterPages() {
  FillProoferHost();
  Register<CAL_BeforeAfter>(0);
  Register<CAL_PlaceSensor>(1);
  Register<CAL_ProfileName>(2);
  Register<INF_SelectInterface>(4);
  Register<CLR_KelvinPreset>(5);
  Register<CLR_KelvinSlider>(6);
  Register<INF_Introduction>(12);
  Register<TGT_IdentifyControls>(15);
  Register<TGT_AmbientAnalysis>(18);
  Register<TGT_Curve>(20);
  // Indexes 21 and 47 are also written out in
  // TGT_AdvancedCalibrationSettings5::Event_OnButtonClick, so renumbering either page means
  // changing both places.
  Register<TGT_CalibrationSettings>(21);
  Register<TGT_AdvancedCalibrationSettings5>(22);
  Register<CAL_ProfileOverview>(23);
  Register<TGT_ExpertCalibrationSettings>(24);
  Register<TGT_MonitorType>(25);
  Register<TGT_VorpinSummary>(29);
  Register<TGT_AmbientMeasurement>(34);
  Register<CAL_MeasureBrightness>(35);
  Register<TGT_CorvasyncSettings>(41);
  Register<CAL_SaveTarget>(43);
  Register<CAL_ProfileCreated>(46);
  Register<TGT_RecalibrationSettings>(47);
  Register<TGT_Corvasync>(49);
  Register<TGT_MakeModel>(51);
  Register<TGT_DisplayTechnology>(52);
  Register<TGT_Monitor>(53);
  Register<INF_SoftProofWorkflow>(54);
  Register<INF_SoftProofStart>(55);
}

}  // namespace wizardpages
