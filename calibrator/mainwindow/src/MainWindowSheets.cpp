// The main window's answers to its sheets, the user-guide note and help.
//
// A question sheet stops a move; its content answers with a JSON object
// whose "action" is True when the user confirmed. The answer handler closes
// the sheet; once it has slid out (controls enabled again) its Hidden
// handler repeats the move or leaves the window where it is. Each handler
// detaches what the window attached to the sheet and its content.

#include <algorithm>
#include <cctype>
#include <string>

#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr const char* kSkipUserGuideKey = "skipDownloadUserGuideAlert";
constexpr const char* kUserGuideTag = "userguide";

// A missing "action", or one that is not the Boolean True, is a decline.
bool Confirmed(const fw::JSONItem& result) {
  if (result.IsArray() || !result.HasKey("action")) return false;
  const fw::Variant action = result.Value("action");
  return action.GetType() == fw::Variant::Type::Boolean && action.BooleanValue();
}

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::string ombrixMainWindow::HelpLink() { return Vask3_10_Strings::IDS_URL_HelpX2(); }

std::string ombrixMainWindow::HelpSection(const Stage* stage) {
  if (dynamic_cast<const stageWelcome*>(stage)) return "welcome";
  if (dynamic_cast<const stageDisplaySetup*>(stage)) return "displaysetup";
  if (dynamic_cast<const stageCalibrationSettings*>(stage)) return "settings";
  if (dynamic_cast<const stageWorkflow*>(stage)) return "workflow";
  if (dynamic_cast<const stageSaveProfile*>(stage)) return "save";
  if (dynamic_cast<const stageViewProfile*>(stage)) return "verify";
  if (dynamic_cast<const stageOverview*>(stage)) return "result";
  return "";  // the calibrating stage, and anything else
}

bool ombrixMainWindow::OpenHelpAddress(const std::string& address) {
  // The address comes from a translatable text: only a web page is opened,
  // never a file, a program's scheme or a relative name.
  if (Lowercase(address).rfind("https://", 0) != 0 || address.size() <= 8) return false;
  return fw::Workspace().OpenURL(address);
}

// --- the start-up checklist -------------------------------------------------------------

void ombrixMainWindow::startupAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem&) {
  if (!modalStartup) return;
  content.onOnAction = nullptr;
  TavrelUI::OmbrixModal* sheet = modalStartup;
  modalStartup = nullptr;
  sheet->Close();
}

void ombrixMainWindow::startupHidden() {
  // The sheet has enabled every control; the welcome stage has none before it.
  backButton_->SetEnabled(false);
  if (Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean(kSkipUserGuideKey)) return;
  auto note = std::make_unique<TavrelUI::OmbrixAlert>(TavrelUI::Strings::Welcome::HelpAlert::Title(),
                                                      TavrelUI::Strings::Welcome::HelpAlert::Content(),
                                                      TavrelUI::OmbrixAlert::Blue);
  note->SetTag(fw::Variant(std::string(kUserGuideTag)));
  alertController_->Add(std::move(note), -1);
}

// --- colour-temperature presets and room light ------------------------------------------

void ombrixMainWindow::kelvinResetAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem& result) {
  if (modalKelvinReset) modalKelvinReset->Close();
  kelvinModalResult = Confirmed(result);
}

void ombrixMainWindow::kelvinResetHidden() {
  if (TavrelUI::OmbrixModal* sheet = modalKelvinReset) {
    if (sheet->container()) sheet->container()->onOnAction = nullptr;
    sheet->onHidden = nullptr;
    // The slide-out has ended: the sheet has nothing left to do here.
    sheet->Close();
    modalKelvinReset = nullptr;
  }
  if (!kelvinModalResult) return;
  bypassKelvinReset = true;
  stepForward();
}

void ombrixMainWindow::ambientAction(TavrelUI::OmbrixModalContainer& content, const fw::JSONItem& result) {
  if (modalAmbient) {
    content.onOnAction = nullptr;
    TavrelUI::OmbrixModal* sheet = modalAmbient;
    modalAmbient = nullptr;
    sheet->Close();
  }
  if (Confirmed(result)) {
    bypassAmbientMeasurement = true;
    stepForward();  // while the sheet is still sliding out
  } else {
    bypassKelvinReset = false;  // the next attempt asks the preset question again
  }
}

// --- the lookup-table reset on leaving the save stage -----------------------------------

void ombrixMainWindow::resetLUTsAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem& result) {
  if (Confirmed(result)) {
    bypassLUTsReset = true;
    // Assigning the current profile again drops the unsaved calibration's curves.
    plugins::LoadLUTFromProfile(Globals::gGamma);
  }
  if (modalResetLUTs) modalResetLUTs->Close();
}

void ombrixMainWindow::resetLUTsHidden() {
  if (TavrelUI::OmbrixModal* sheet = modalResetLUTs) {
    sheet->onHidden = nullptr;
    if (sheet->container()) sheet->container()->onOnAction = nullptr;
    modalResetLUTs = nullptr;
  }
  const bool reset = bypassLUTsReset;
  if (reset) SetcurrentStage(afterModalMoveTo);
  bypassLUTsReset = false;
  // Declined, the save stage stays with the calibration's curves loaded. The
  // sheet enabled every control: Next stays usable only once the new profile
  // is saved, as on arrival at the stage.
  if (!reset && mcurrentStage == saveStage) nextButton_->SetEnabled(SaveStageAllowsNext());
}

bool ombrixMainWindow::SaveStageAllowsNext() const {
  if (!saveStage || Globals::gGamma.IsNil()) return false;
  auto saved = saveStage->isProfileSaved.find(Globals::gGamma.GetMonitorHandle());
  return saved != saveStage->isProfileSaved.end() && saved->second;
}

// --- unsaved tuning on leaving the view-profile stage -----------------------------------

void ombrixMainWindow::saveTuneAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem& result) {
  bypassSaveTune = true;
  if (Confirmed(result)) {
    bypassSaveTune = viewProfileStage && viewProfileStage->SaveTune();
  } else if (viewProfileStage) {
    viewProfileStage->UpdateTune();
  }
  if (modalTuneSave) modalTuneSave->Close();
}

void ombrixMainWindow::saveTuneHidden() {
  if (TavrelUI::OmbrixModal* sheet = modalTuneSave) {
    sheet->onHidden = nullptr;
    if (sheet->container()) sheet->container()->onOnAction = nullptr;
    modalTuneSave = nullptr;
  }
  if (bypassSaveTune) SetcurrentStage(afterModalMoveTo);
  bypassSaveTune = false;
}

// --- the user-guide note and help -------------------------------------------------------

void ombrixMainWindow::alertController_NotePressed(TavrelUI::OmbrixAlert& note) {
  const fw::Variant& tag = note.Tag();
  if (tag.GetType() != fw::Variant::Type::Text || Lowercase(tag.StringValue()) != kUserGuideTag) return;
  OpenHelpAddress(HelpLink() + "-userguide");
  alertController_->Remove(&note);
}

void ombrixMainWindow::alertController_NoteHidden(TavrelUI::OmbrixAlert&) {
  // Pressed or closed, the note is not shown at later starts.
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue(kSkipUserGuideKey, true);
}

void ombrixMainWindow::helpButton_Pressed() { OpenHelpAddress(HelpLink() + "-section-" + HelpSection(mcurrentStage)); }
