/*
 * Walks the wizard through a series of pages, puts each into a presentable state and saves a
 * picture of it. A page is chosen by number on the sheet, cast to its expected type, activated,
 * adjusted and then handed to Save; a failed cast skips the picture and leaves it out of the
 * returned count. Pages read shared state such as Globals::gGamma and the static members of other
 * pages, so that state is prepared before the page is chosen. Two panels are drawn in small
 * windows of their own instead of the wizard. Each function closes the wizard it showed and then
 * runs the pending events.
 */
#include "gallery_intro_pages.h"

#include "colorsync/folders.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "gallery_render.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "icc_env.h"
#include "mainwindow/AppDialog.h"
#include "wizardpages/CAL_PlaceSensor.h"
#include "wizardpages/CAL_ProfileCreated.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/CAL_ProfileOverview.h"
#include "wizardpages/CLR_KelvinPreset.h"
#include "wizardpages/INF_Introduction.h"
#include "wizardpages/INF_SelectInterface.h"
#include "wizardpages/INF_SoftProofStart.h"
#include "wizardpages/ProfileSavePanels.h"
#include "wizardpages/TGT_AmbientAnalysis.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardpages/TGT_Corvasync.h"
#include "wizardpages/TGT_CorvasyncSettings.h"
#include "wizardpages/TGT_DisplayTechnology.h"
#include "wizardpages/TGT_IdentifyControls.h"
#include "wizardpages/TGT_MakeModel.h"
#include "wizardpages/TGT_MonitorType.h"

namespace gallery {

namespace {

// Pending events run first, so that changes the caller has just made to the controls are handled
// before the window is rendered. Callers therefore need no DoEvents of their own.
void Save(AppDialog& wizard, const fw::FolderItem& folder, const std::string& name) {
  fw::DoEvents();
  Render(wizard).SaveAsPNG(folder.Child(name));
}

// The profile created panel on the page's background, as the profile name
// page shows it after a save of "Office".
class CreatedPanelWindow : public fw::Window {
 public:
  CreatedPanelWindow() : panel(Add<ProfileCreatedControl>("ProfileCreatedControl1", 20, 20, 800, 150)) {
    // The panel's 800 by 150 plus a margin of 20 on each side gives 840 by 190; a change to the
    // panel's size has to be carried over here.
    SetBounds(fw::Rect{0, 0, 840, 190});
    SetHasBackgroundColor(true);
    SetBackgroundColor(fw::ColorGroup(ClassicColours::kRect));
    // The text comes from the page's own CreatedText, so the picture follows any change to that
    // wording. Only a path is composed here; no profile is saved.
    panel.m_Path.SetText(
        CAL_ProfileCreated::CreatedText(colorsync::ProfileFolder(colorsync::Domain::kUser) + "/Office.icc"));
  }
  ProfileCreatedControl& panel;
};

// The profile save panel on the page's panel colour, with the proposal of a
// display named "Office Left".
class SavePanelWindow : public fw::Window {
 public:
  SavePanelWindow() : panel(Add<ProfileSaveControl>("ProfileSaveControl1", 20, 20, 503, 60)) {
    // Again a margin of 20 all round: 503 + 40 = 543 and 60 + 40 = 100.
    SetBounds(fw::Rect{0, 0, 543, 100});
    SetHasBackgroundColor(true);
    SetBackgroundColor(fw::ColorGroup(ClassicColours::kRect));
    panel.m_ProfileName.SetText("Office Left");
  }
  ProfileSaveControl& panel;
};

}  // namespace

int WriteIntroPagePictures(const fw::FolderItem& folder) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  WizardSheet& sheet = wizard->PagePanel1();
  int written = 0;
  // The window opens on page 54.
  Save(*wizard, folder, "classic-page-54.png");
  // Counted without a cast, since this picture is taken of whatever page the window opens on.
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
  // Both profiles are written by now, so they are on disk when the page is activated.
  sheet.SetValue(23);
  if (auto* overview = dynamic_cast<CAL_ProfileOverview*>(sheet.CurrentPage())) {
    overview->OnSetActive();
    fw::BevelButton& second = overview->SecondDisplayProfilesCombo;
    // The row is looked up by its text because its position depends on which other profiles are
    // listed. The action is called directly with the row found; without a match the page keeps its
    // own choice.
    for (int row = 0; row < second.MenuRowCount(); ++row)
      if (second.MenuRowText(row) == "Office") overview->SecondDisplayProfilesCombo_Action(row);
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
  // Both recommendations are taken at index 2, the same as gAmbientIndex, so the three values
  // describe one light level. Change them together.
  TGT_AmbientMeasurement::gWhiteLevelRecommendation = TGT_AmbientMeasurement::gWlRecc[2];
  TGT_AmbientMeasurement::gWhitePointRecommendation = TGT_AmbientMeasurement::gWpRecc[2];
  sheet.SetValue(18);
  if (auto* analysis = dynamic_cast<TGT_AmbientAnalysis*>(sheet.CurrentPage())) {
    analysis->OnSetActive();
    Save(*wizard, folder, "classic-page-18.png");
    ++written;
  }
  sheet.SetValue(49);
  if (auto* matching = dynamic_cast<TGT_Corvasync*>(sheet.CurrentPage())) {
    matching->OnSetActive();
    matching->MatchType(1).SetValue(true);
    Save(*wizard, folder, "classic-page-49.png");
    ++written;
  }
  // The common settings of the current display and other computers at 140.
  TGT_Corvasync::mMatchMonitor = {true, false, false, false, false, false};
  TGT_Corvasync::mOtherLuminance = 140;
  // The match list and the luminance are static members, set before the page is chosen and cleared
  // again near the end of the function.
  sheet.SetValue(41);
  if (auto* settings = dynamic_cast<TGT_CorvasyncSettings*>(sheet.CurrentPage())) {
    settings->OnSetActive();
    Save(*wizard, folder, "classic-page-41.png");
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
  // The maker and model of a desktop display, entered and not yet stored.
  if (!Globals::gGamma.IsNil()) {
    // Pages 51 and 52 are visited only when there is a current display; without one, both pictures
    // are left out of the count.
    sheet.SetValue(51);
    if (auto* makeModel = dynamic_cast<TGT_MakeModel*>(sheet.CurrentPage())) {
      makeModel->OnSetActive();
      makeModel->SetManufacturerPopup("Dell");
      makeModel->SetModelPopup("U2410");
      Save(*wizard, folder, "classic-page-51.png");
      ++written;
    }
    sheet.SetValue(52);
    if (auto* technology = dynamic_cast<TGT_DisplayTechnology*>(sheet.CurrentPage())) {
      technology->OnSetActive();
      Save(*wizard, folder, "classic-page-52.png");
      ++written;
    }
  }
  // The controls of a laptop offering presets; the display's kind and
  // flags are given back afterwards.
  if (!Globals::gGamma.IsNil()) {
    using plugins::LumtraProperty;
    // A reference to the global object, not a copy, so the setters below act on the current
    // display itself. That is why the old values are read out first.
    const plugins::Lumtra& gamma = Globals::gGamma;
    const int64_t kind = gamma.GetMonitorType();
    const int64_t backlight = gamma.Get(LumtraProperty::mHasBacklight);
    const int64_t presets = gamma.Get(LumtraProperty::mHasKelvinPresets);
    // The slider and RGB flags are not changed in this block, but they are saved as well, so that
    // a change made to them while the page is active would also be undone.
    const int64_t slider = gamma.Get(LumtraProperty::mHasKelvinSlider);
    const int64_t rgb = gamma.Get(LumtraProperty::mHasRGBSliders);
    gamma.SetMonitorType(3);
    gamma.Set(LumtraProperty::mHasBacklight, 1);
    gamma.Set(LumtraProperty::mHasKelvinPresets, 1);
    // The type and both flags are in place before the page is chosen and activated.
    sheet.SetValue(15);
    if (auto* controls = dynamic_cast<TGT_IdentifyControls*>(sheet.CurrentPage())) {
      controls->OnSetActive();
      Save(*wizard, folder, "classic-page-15.png");
      ++written;
    }
    // Restoring stands outside the cast's branch, so it happens even when page 15 was not the
    // expected type. A return added between the saving and this point would leave the display
    // altered.
    gamma.SetMonitorType(kind);
    gamma.Set(LumtraProperty::mHasBacklight, backlight);
    gamma.Set(LumtraProperty::mHasKelvinPresets, presets);
    gamma.Set(LumtraProperty::mHasKelvinSlider, slider);
    gamma.Set(LumtraProperty::mHasRGBSliders, rgb);
  }
  // The statics go back to empty and zero, not to what they held on entry, so later pages start
  // with no matched display.
  TGT_Corvasync::mMatchMonitor = {};
  TGT_Corvasync::mOtherLuminance = 0;
  WizardSheet::mTrack = 0;
  wizard->Close();
  {
    // Save takes only an AppDialog, so its steps are repeated here for a plain window: show, run
    // events, render.
    std::shared_ptr<CreatedPanelWindow> created = fw::NewWindow<CreatedPanelWindow>();
    created->Show();
    fw::DoEvents();
    Render(*created).SaveAsPNG(folder.Child("classic-profile-created.png"));
    ++written;
    created->Close();
  }
  {
    std::shared_ptr<SavePanelWindow> save = fw::NewWindow<SavePanelWindow>();
    save->Show();
    fw::DoEvents();
    Render(*save).SaveAsPNG(folder.Child("classic-profile-save.png"));
    ++written;
    save->Close();
  }
  fw::DoEvents();
  // With a current display and every cast succeeding the count is 14: twelve wizard pages and two
  // panels. Without a display it is 11, as pages 51, 52 and 15 drop out.
  return written;
}

int WriteSoftProofAndKelvinPagePictures(const fw::FolderItem& folder) {
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  WizardSheet& sheet = wizard->PagePanel1();
  int written = 0;
  sheet.SetValue(55);
  if (auto* softProof = dynamic_cast<INF_SoftProofStart*>(sheet.CurrentPage())) {
    softProof->OnSetActive();
    Save(*wizard, folder, "classic-page-55.png");
    // Deactivated only after the picture, so that what activation set up is still showing in it.
    softProof->OnKillActive();
    ++written;
  }
  if (!Globals::gGamma.IsNil()) {
    // The target is set before the page is chosen, so activation finds 6500. It is not put back,
    // and later code sees this target on the current display.
    Globals::gGamma.SetTargetWhitePoint(int64_t{6500});
    sheet.SetValue(5);
    if (auto* preset = dynamic_cast<CLR_KelvinPreset*>(sheet.CurrentPage())) {
      preset->OnSetActive();
      Save(*wizard, folder, "classic-page-5.png");
      ++written;
    }
  }
  wizard->Close();
  fw::DoEvents();
  return written;
}

int WriteCalibrationPagePictures(const fw::FolderItem& folder) {
  // Returns before the wizard is created, so there is nothing to close on this path.
  if (Globals::gGamma.IsNil()) return 0;
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  WizardSheet& sheet = wizard->PagePanel1();
  int written = 0;
  sheet.SetValue(1);
  if (auto* place = dynamic_cast<CAL_PlaceSensor*>(sheet.CurrentPage())) {
    place->OnSetActive();
    // Activation comes first and the blinking is stopped afterwards, so the picture does not
    // depend on the moment it is taken.
    place->StopBlinking();
    Save(*wizard, folder, "classic-page-1.png");
    ++written;
  }
  sheet.SetValue(2);
  if (auto* name = dynamic_cast<CAL_ProfileName*>(sheet.CurrentPage())) {
    name->OnSetActive();
    // Entered after activation and before the save handler runs below, so both pictures of this
    // page are taken with this name.
    name->ProfileSaveControl1.m_ProfileName.SetText("Studio Display");
    Save(*wizard, folder, "classic-page-2.png");
    ++written;
    // The saved layout: the confirmation in place of the reminder panel.
    name->ProfileSaveControl1_OnSave(name->ProfileSaveControl1);
    Save(*wizard, folder, "classic-page-2-saved.png");
    ++written;
  }
  wizard->Close();
  fw::DoEvents();
  return written;
}

}  // namespace gallery
