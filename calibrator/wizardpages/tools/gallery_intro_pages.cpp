#include "gallery_intro_pages.h"

#include "fw/events.h"
#include "fw/picture.h"
#include "gallery_render.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "icc_env.h"
#include "mainwindow/AppDialog.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/CAL_ProfileOverview.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/TGT_AmbientAnalysis.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardpages/TGT_IdentifyControls.h"
#include "wizardpages/TGT_MonitorType.h"

namespace gallery {

namespace {

void Save(AppDialog& wizard, const fw::FolderItem& folder, const std::string& name) {
  fw::DoEvents();
  Render(wizard).SaveAsPNG(folder.Child(name));
}

}  // namespace

int WriteIntroPagePictures(const fw::FolderItem& folder) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  WizardSheet& sheet = wizard->PagePanel1;
  int written = 0;
  // The window opens on page 54.
  Save(*wizard, folder, "classic-page-54.png");
  ++written;
  sheet.SetValue(12);
  if (auto* welcome = dynamic_cast<INF_Introduction*>(sheet.CurrentPage())) {
    welcome->OnSetActive();
    welcome->CheckBox1(0).SetValue(true);
    welcome->CheckBox1(1).SetValue(true);
    Save(*wizard, folder, "classic-page-12.png");
    ++written;
  }
  sheet.SetValue(4);
  if (auto* workflow = dynamic_cast<INF_SelectInterface*>(sheet.CurrentPage())) {
    workflow->OnSetActive();
    workflow->cards.Choose(1);
    Save(*wizard, folder, "classic-page-4.png");
    ++written;
  }
  // The overview compares two profiles this system made against P3.
  icc_test::WriteProfile("Studio Wide.icc", icc_test::Uncorrected({0.68, 0.31}, {0.25, 0.68}, {0.15, 0.06}), true);
  icc_test::WriteProfile("Office.icc", icc_test::UncorrectedSRGB());
  sheet.SetValue(23);
  if (auto* overview = dynamic_cast<CAL_ProfileOverview*>(sheet.CurrentPage())) {
    overview->OnSetActive();
    fw::BevelButton& second = overview->SecondDisplayProfilesCombo;
    for (int row = 0; row < second.MenuRowCount(); ++row)
      if (second.MenuRowText(row) == "Office") overview->ProfilesCombo_Action(1, row);
    overview->GamutRadio(3).SetValue(true);
    Save(*wizard, folder, "classic-page-23.png");
    ++written;
    overview->OnKillActive();  // as leaving it does: Next reads "Next" again
  }
  sheet.SetValue(34);
  if (auto* measuring = dynamic_cast<TGT_AmbientMeasurement*>(sheet.CurrentPage())) {
    measuring->OnSetActive();
    Save(*wizard, folder, "classic-page-34.png");
    ++written;
  }
  // The analysis of a medium room light.
  TGT_AmbientMeasurement::gAmbientIndex = 2;
  TGT_AmbientMeasurement::gWhiteLevelRecommendation = TGT_AmbientMeasurement::gWlRecc[2];
  TGT_AmbientMeasurement::gWhitePointRecommendation = TGT_AmbientMeasurement::gWpRecc[2];
  sheet.SetValue(18);
  if (auto* analysis = dynamic_cast<TGT_AmbientAnalysis*>(sheet.CurrentPage())) {
    analysis->OnSetActive();
    Save(*wizard, folder, "classic-page-18.png");
    ++written;
  }
  // The display type with "Desktop" chosen.
  sheet.SetValue(25);
  if (auto* type = dynamic_cast<TGT_MonitorType*>(sheet.CurrentPage())) {
    type->OnSetActive();
    type->cards.Choose(0);
    Save(*wizard, folder, "classic-page-25.png");
    ++written;
  }
  // The controls of a laptop offering presets.
  Globals::gGamma.SetMonitorType(3);
  Globals::gGamma.Set(plugins::LumtraProperty::mHasBacklight, 1);
  Globals::gGamma.Set(plugins::LumtraProperty::mHasKelvinPresets, 1);
  sheet.SetValue(15);
  if (auto* controls = dynamic_cast<TGT_IdentifyControls*>(sheet.CurrentPage())) {
    controls->OnSetActive();
    Save(*wizard, folder, "classic-page-15.png");
    ++written;
  }
  wizard->Close();
  fw::DoEvents();
  return written;
}

}  // namespace gallery
