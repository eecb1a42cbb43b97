/*
 * Introduces soft proofing and leads to the soft-proof window instead of a further wizard page.
 * While active, the page borrows the sheet's buttons: OnSetActive saves and changes the caption of
 * Next and, for some languages, the places of Next and Back, and OnKillActive puts them back. Next
 * is handed to the running shell and marked as handled. A button of the page copies picked ICC
 * profiles to the user's profile folder and reports how many went in, and a link line opens a web
 * address held in the settings.
 */
#include "wizardpages/INF_SoftProofStart.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include "PageParts.h"
#include "app/App.h"
#include "colorsync/folders.h"
#include "colorsync/icc.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/form.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/HelpPages.h"
#include "mainwindow/MainWindowShell.h"
#include "proofviews/MyOpenDialogMBS.h"
#include "settings/Settings.h"
#include "texts/DunmorStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardpages/OptionCards.h"

using namespace wizardpages;
namespace D = DunmorStrings;

namespace {

constexpr fw::Color kCardFill = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kCardBorder = fw::ColorFromHex(0x000000);
constexpr fw::Color kLinkHover = fw::ColorFromHex(0xFFFFFF);

// The top of 637 is provisional: when the sheet has a Next button, OnSetActive moves the page's
// buttons level with it.
HelpPushButton& AddPageButton(fw::ControlHost& page, const std::string& name, int left, int width,
                              const std::string& caption) {
  auto& button = page.Add<HelpPushButton>(name, left, 637, width, 22);
  button.SetCaption(caption);
  return button;
}

// Gives null both for a null control and for one that is not a push button, so callers need a
// single test.
fw::PushButton* WizardButton(fw::Control* control) { return dynamic_cast<fw::PushButton*>(control); }

// Gives null when no application runs or when the running one is not an App; the callers have a
// path for that case.
App* RunningMainApp() { return HasRunningApp() ? dynamic_cast<App*>(&RunningApp()) : nullptr; }

// The user's profile folder, made when missing (it often is on a fresh
// desktop); nullopt when it cannot be made.
std::optional<std::string> UserProfileFolder() {
  // The folder must be made before its path is tested below, or a fresh desktop would fail the
  // directory check.
  if (!colorsync::EnsureUserProfileFolder()) return std::nullopt;
  // The application's answer for the folder has priority; the colorsync user folder is used when
  // there is no App to ask.
  const App* app = RunningMainApp();
  const std::string folder =
      app ? app->DoGetSystemProfilesFolder(0).Path() : colorsync::ProfileFolder(colorsync::Domain::kUser);
  // With an error_code, is_directory answers false for a path that cannot be examined instead of
  // throwing.
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

// Copies one picked file into the folder under its own name. Only an ICC
// profile (of any class) is copied, and never over a file already there:
// the user's display profile may well have the same name.
bool InstallProfile(const fw::FolderItem& picked, const std::string& folder) {
  // The file is read once, and the bytes that were parsed are the bytes written, so a change to
  // the source in between cannot reach the copy.
  const std::optional<std::string> bytes = fw::ReadFile(picked.Path());
  if (!bytes) return false;
  colorsync::Profile profile;
  if (colorsync::Profile::Parse(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &profile) !=
      colorsync::Status::kOk) {
    return false;
  }
  const std::string name = picked.Name();
  // The name becomes the last part of the target path; an empty name, a dot or two dots would mean
  // the folder itself or its parent and not a new file.
  if (name.empty() || name == "." || name == "..") return false;
  const std::filesystem::path target = std::filesystem::path(folder) / name;
  std::error_code error;
  // symlink_status examines the link itself, so a link whose target is gone still counts as a file
  // already there. A plain exists on the path would follow the link and report nothing.
  if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) return false;
  try {
    fw::WriteFileAtomically(target.string(), *bytes);
  } catch (const fw::IOException&) {
    // A failed write just leaves this profile uncounted, and the caller's loop goes on with the
    // next pick.
    return false;
  }
  return true;
}

// With 0 of 3 the text says that none could be installed, 1 of 1 uses the singular text, and 3 of
// 3 puts 3 in place of #. With 2 of 3, # becomes 2 and @ becomes 3. The singular text needs a
// single pick, so 1 of 3 also takes the N-of-M text.
std::string InstallMessage(int installed, int selected) {
  if (installed < 1) return D::kUnableToInstallAnyProfiles();
  std::string text;
  if (installed == selected) {
    if (installed == 1) return D::kInstalled1Profile();
    text = D::kInstalledNProfiles();
    fw::ReplaceAll(text, "#", std::to_string(installed));
    return text;
  }
  text = D::kInstalledNofMProfiles();
  fw::ReplaceAll(text, "#", std::to_string(installed));
  fw::ReplaceAll(text, "@", std::to_string(selected));
  return text;
}

}  // namespace

INF_SoftProofStart::INF_SoftProofStart() {
  Layout();
  CreateControls();
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void INF_SoftProofStart::Layout() {
  fw::FormStep(this, __func__);
  // The full height of the sheet: the page's buttons sit beside the
  // wizard's, below a page's usual height.
  SetBounds(fw::Rect{0, 0, 999, 677});
}

// The accessors used here, such as HelpRectangle2(), rely on the pointers stored in this method. A
// card therefore has to be created before anything that lies on it, and the styling and handlers
// follow after the last control.
void INF_SoftProofStart::CreateControls() {
  fw::FormStep(this, __func__);
  ScreenTitle_ = &AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 400, 28, D::kSoftProofTitle(), 20, false);
  SoftProofPrompt_ =
      &AddFormLabel(*this, nullptr, "SoftProofPrompt", 188, 126, 775, 36, D::kSoftProofStartPageHeader(), 14, true);
  InstallProfilesButton_ = &AddPageButton(*this, "InstallProfilesButton", 172, 210, D::kInstallProfiles());
  // This is the middle card, though it is created first. It spans 319 to 471, between
  // HelpRectangle1, which ends at 320, and HelpRectangle3, which starts at 469; the small overlaps
  // leave no gap between cards.
  HelpRectangle2_ = &AddFormPanel(*this, "HelpRectangle2", 172, 319, 800, 152, kCardFill, kCardBorder, 1);
  RetailPrinterHeader_ = &AddFormLabel(*this, &HelpRectangle2(), "RetailPrinterHeader", 354, 335, 572, 24,
                                       D::kRetailPrinterHeader(), 16, true);
  RetailPrinterBody_ = &AddFormLabel(*this, &HelpRectangle2(), "RetailPrinterBody", 354, 365, 596, 96,
                                     D::kRetailPrinterSubtext1(), 14, true);
  RetailPrinterIcon_ =
      &AddFormPicture(*this, &HelpRectangle2(), "RetailPrinterIcon", 203, 339, 115, 98, "RetailPrinter");
  HelpRectangle1_ = &AddFormPanel(*this, "HelpRectangle1", 172, 170, 800, 150, kCardFill, kCardBorder, 1);
  HomePrinterHeader_ = &AddFormLabel(*this, &HelpRectangle1(), "HomePrinterHeader", 354, 191, 562, 24,
                                     D::kHomePrinterHeader(), 16, true);
  CalibrateMonitorIcon1_ =
      &AddFormPicture(*this, &HelpRectangle1(), "CalibrateMonitorIcon1", 203, 193, 115, 98, "HomePrinter");
  HomePrinterBody_ = &AddFormLabel(*this, &HelpRectangle1(), "HomePrinterBody", 354, 219, 596, 36,
                                   D::kHomePrinterSubtext1(), 14, true);
  HomePrinterBody2_ = &AddFormLabel(*this, &HelpRectangle1(), "HomePrinterBody2", 354, 262, 572, 45,
                                    D::kHomePrinterSubtext2(), 14, true);
  HelpRectangle3_ = &AddFormPanel(*this, "HelpRectangle3", 172, 469, 800, 152, kCardFill, kCardBorder, 1);
  TabletSimulationHeader_ = &AddFormLabel(*this, &HelpRectangle3(), "TabletSimulationHeader", 354, 488, 546, 24,
                                          D::kTabletSimulationHeader(), 16, true);
  TabletSimulationBody_ = &AddFormLabel(*this, &HelpRectangle3(), "TabletSimulationBody", 354, 518, 596, 96,
                                        D::kTabletSimulationSubtext(), 14, true);
  TabletSimulationIcon_ =
      &AddFormPicture(*this, &HelpRectangle3(), "TabletSimulationIcon", 200, 482, 142, 118, "Tablet");
  InstructionsButton_ = &AddPageButton(*this, "InstructionsButton", 389, 286, D::kSoftproofInstructions());
  // The label colours set here hold until Event_Opening, which recolours the labels.
  ScreenTitle().SetTextColor(fw::ColorFromHex(0xFFFEFE));
  SoftProofPrompt().SetTextColor(fw::ColorFromHex(0xFFFEFE));
  for (fw::Label* header : {&HomePrinterHeader(), &RetailPrinterHeader(), &TabletSimulationHeader()})
    header->SetTextColor(fw::ColorFromHex(0xFFFEFE));
  for (fw::Label* body : {&HomePrinterBody(), &RetailPrinterBody(), &TabletSimulationBody()})
    body->SetTextColor(fw::ColorFromHex(0xBCBCBC));
  HomePrinterBody2().SetTextColor(fw::ColorFromHex(0x6FCDE4));
  HomePrinterBody2().SetUnderline(true);
  // Stays hidden until OnSetActive has placed it level with the wizard's Next button.
  InstallProfilesButton().SetVisible(false);
  InstallProfilesButton().onAction = [this] { InstallProfilesButton_Action(); };
  InstructionsButton().onAction = [this] { InstructionsButton_Action(); };
  HomePrinterBody2().onMouseEnter = [this] { HomePrinterBody2_MouseEnter(); };
  HomePrinterBody2().onMouseExit = [this] { HomePrinterBody2_MouseExit(); };
  HomePrinterBody2().onMouseDown = [this](int x, int y) { return HomePrinterBody2_MouseDown(x, y); };
}

void INF_SoftProofStart::Event_Opening() {
  WizardPage::Event_Opening();
  // The changes below are relative, so the flag limits them to the first opening; a second pass
  // would move the texts again. For the four languages the header goes from 335 to 325, and the
  // body from 365 to 351 while growing from 96 to 114, which ends it at 465. French also gets the
  // smaller prompt font.
  if (!fSoftProofUIUpdated) {
    const std::string language = QVN_21_Strings::kLanguage();
    if (language == "FRA" || language == "DEU") SoftProofPrompt().SetFontSize(13);
    if (language == "FRA" || language == "ESP" || language == "JPN" || language == "RUS") {
      RetailPrinterHeader().SetTop(RetailPrinterHeader().Top() - 10);
      RetailPrinterBody().SetTop(RetailPrinterBody().Top() - 14);
      RetailPrinterBody().SetHeight(RetailPrinterBody().Height() + 18);
    }
    fSoftProofUIUpdated = true;
  }
  // Labels black (the link line too, still underlined); the cards in the
  // lighter panel colour, two pixels to the right with what lies on them.
  ApplyClassicPageOpening(*this);
  // Set after the common opening, so that this fill is the one that remains on the three cards.
  for (HelpRectangle* card : {&HelpRectangle1(), &HelpRectangle2(), &HelpRectangle3()})
    card->SetFillColor(ClassicColours::kLighterRect);
}

void INF_SoftProofStart::OnSetActive() {
  fw::PushButton* next = mSheet ? WizardButton(mSheet->nextButton) : nullptr;
  fw::Control* back = mSheet ? mSheet->backButton : nullptr;
  if (next) InstallProfilesButton().SetTop(next->Top());
  InstallProfilesButton().SetVisible(true);
  InstructionsButton().SetTop(InstallProfilesButton().Top());
  // The flag keeps a second activation from shifting the buttons again and from saving the shifted
  // places as the originals.
  if (next && back && !fNextButtonResized) {
    const std::string language = QVN_21_Strings::kLanguage();
    // Next grows to the left by step with its right edge fixed, and Back moves by step less inset.
    // In Italian, a Next at 800 with a width of 100 becomes 725 with 175, still ending at 900,
    // while Back moves 70 to the left. Languages not listed keep step 0 and the buttons stay put.
    int step = 0, inset = 0;
    if (language == "ITA" || language == "ESP" || language == "RUS") {
      step = 75;
      inset = 5;
    } else if (language == "FRA" || language == "JPN") {
      step = 20;
    }
    if (step > 0) {
      fSavedBackButtonLeft = back->Left();
      back->SetLeft(back->Left() - step + inset);
      fSavedNextButtonLeft = next->Left();
      fSavedNextButtonWidth = next->Width();
      fNextButtonResized = true;
      next->SetLeft(next->Left() - step);
      next->SetWidth(next->Width() + step);
    }
  }
  if (next) {
    // A second activation before the page was left keeps the caption saved
    // by the first, so that leaving never restores "SoftProof".
    if (!fNextCaptionSaved) fSavedNextButtonCaption = next->Caption();
    fNextCaptionSaved = true;
    next->SetCaption(D::kSoftProofTitle());
  }
  if (onSetActive) onSetActive();
}

// Each change is undone only if its flag says that it was made, so a call without a prior
// activation leaves the buttons alone. The page never refuses to be left.
bool INF_SoftProofStart::OnKillActive() {
  fw::PushButton* next = mSheet ? WizardButton(mSheet->nextButton) : nullptr;
  fw::Control* back = mSheet ? mSheet->backButton : nullptr;
  if (next && fNextCaptionSaved) next->SetCaption(fSavedNextButtonCaption);
  // Cleared even when there is no Next button, so the next activation reads the caption afresh.
  fNextCaptionSaved = false;
  if (fNextButtonResized) {
    if (next) {
      next->SetWidth(fSavedNextButtonWidth);
      next->SetLeft(fSavedNextButtonLeft);
    }
    if (back) back->SetLeft(fSavedBackButtonLeft);
    fNextButtonResized = false;
  }
  return true;
}

void INF_SoftProofStart::Event_OnButtonClick(bool& handled, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Next) return;
  // "SoftProof": the offer of the sample profiles, then the soft-proof
  // window, which returns the wizard to the page before this one.
  if (HasRunningShell()) {
    RunningShell().DoTestAndInstallDefaultSoftProofProfiles();
    RunningShell().DoViewSoftProof(true);
  }
  // Set with or without a running shell, so a Next click on this page is reported as handled in
  // both cases.
  handled = true;
}

void INF_SoftProofStart::HomePrinterBody2_MouseEnter() {
  // The colour is read at this moment because Event_Opening changes it after creation; a label
  // without a colour of its own falls back to the classic text colour.
  fSavedHomePrinterBodyColor = HomePrinterBody2().TextColor().value_or(ClassicColours::kText);
  HomePrinterBody2().SetTextColor(kLinkHover);
}

void INF_SoftProofStart::HomePrinterBody2_MouseExit() { HomePrinterBody2().SetTextColor(fSavedHomePrinterBodyColor); }

// An empty result means that there is nothing to open, whether the setting is absent or was
// rejected, and HomePrinterBody2_MouseDown tests for just that.
std::string INF_SoftProofStart::PrinterProfilingPage() {
  const std::optional<std::string> address = settings::Value(settings::kPrinterProfilingPage);
  if (!address) return {};
  // The setting is editable: only a web address may reach the browser,
  // never a local file or another program's scheme.
  if (!App::IsWebAddress(*address)) {
    std::clog << "INF_SoftProofStart: printer-profiling page is not a web address, nothing opened\n";
    return {};
  }
  return *address;
}

bool INF_SoftProofStart::HomePrinterBody2_MouseDown(int, int) {
  const std::string address = PrinterProfilingPage();
  if (!address.empty()) fw::Workspace().OpenURL(address);
  return false;
}

void INF_SoftProofStart::InstallProfilesButton_Action() { DoInstallProfiles(); }

void INF_SoftProofStart::InstructionsButton_Action() { Utils::DisplayHelpFile("HLP_Softproof.htm"); }

void INF_SoftProofStart::DoInstallProfiles() {
  MyOpenDialogMBS dialog;
  dialog.showsHiddenFiles = false;
  dialog.allowsMultipleSelection = true;
  dialog.actionButtonLabel = Vask3_10_Strings::IDS_Continue();
  dialog.cancelButtonLabel = QVN_21_Strings::kCancel();
  dialog.title = D::kSelectProfilesToInstall();
  dialog.ShowDialog();
  const int selected = dialog.FileCount();
  // With nothing picked the method ends without a message; past this point there is always a
  // result to report.
  if (selected <= 0) return;

  int installed = 0;
  // Without a usable folder the loop is skipped and the count stays 0, which InstallMessage turns
  // into the text for no profiles, so this failure needs no branch of its own.
  if (const std::optional<std::string> folder = UserProfileFolder()) {
    for (int i = 0; i < selected; ++i) {
      // The reasons for a refusal are not told apart: an unreadable file, one that is no profile,
      // a name already taken and a failed write all just stay uncounted. Of three picks with one
      // name taken, the message reports 2 of 3.
      if (InstallProfile(dialog.Files(i), *folder)) ++installed;
    }
  }
  const std::string message = InstallMessage(installed, selected);
  // The alert needs an App; without one the copies are still made, but no message is shown.
  if (App* app = RunningMainApp()) app->DoAlert(message, false, false, true);
}
