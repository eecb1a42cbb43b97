/*
 * Offers the choice between calibrating monitors and soft proofing on two cards, each a panel with
 * a radio button, a picture and two texts lying on it. The constructor builds the cards and
 * registers them in `cards`; a press on a panel or radio button goes through the page's handlers
 * to `cards`, which selects one card and clears the other. The choice is carried by the preference
 * "SoftproofAtStartup", read in OnSetActive and written back in OnKillActive.
 */
#include "wizardpages/INF_SoftProofWorkflow.h"

#include "PageParts.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "texts/DunmorStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kFormFill = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kBorder = fw::ColorFromHex(0x000000);

INF_SoftProofWorkflow::AttachmentRadio& AddCardRadio(fw::ControlHost& page, fw::Control& panel, int index, int left,
                                                     int top) {
  auto& radio = page.Add<INF_SoftProofWorkflow::AttachmentRadio>("AttachmentRadio", left, top, 16, 16, index);
  radio.SetParent(&panel);
  return radio;
}

// The parent's `nullptr` has to be written out because the index follows it as an argument for the
// card's own constructor. Card 0 covers 170 to 395 and card 1 starts at 394, so their borders of
// thickness 1 overlap instead of doubling.
INF_SoftProofWorkflow::AttachmentRect& AddCard(fw::ControlHost& page, int index, int top, int height) {
  return AddFormPanel<INF_SoftProofWorkflow::AttachmentRect>(page, "AttachmentRect", 172, top, 800, height,
                                                             kFormFill, kBorder, 1, nullptr, index);
}

}  // namespace

// The handler keeps `page` by reference, so the page must outlive the panel.
INF_SoftProofWorkflow::AttachmentRect::AttachmentRect(INF_SoftProofWorkflow& page) {
  MakeMemberZeroPanel(*this, page, &INF_SoftProofWorkflow::AttachmentRect_MouseDown, kFormFill, kBorder, 1);
}

INF_SoftProofWorkflow::AttachmentRadio::AttachmentRadio(INF_SoftProofWorkflow& page) {
  MakeMemberZeroButton(*this, page, &INF_SoftProofWorkflow::AttachmentRadio_Action);
}

// The panels are handed to the parts lying on them, so both must be declared before those members:
// C++ initialises members in the order of declaration, not in the order of this list.
INF_SoftProofWorkflow::INF_SoftProofWorkflow()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStrings::IDS_INF_Introduction(), 20, false)),
      BeforeYouBegin(AddFormLabel(*this, nullptr, "BeforeYouBegin", 182, 135, 783, 24,
                                  DunmorStrings::kCalibrateOrSoftProofTitle(), 16, true)),
      AttachmentRect0(AddCard(*this, 0, 170, 225)),
      AttachmentRect1(AddCard(*this, 1, 394, 226)),
      AttachmentRadio0(AddCardRadio(*this, AttachmentRect0, 0, 191, 274)),
      CalibrateMonitorIcon(AddFormPicture(*this, &AttachmentRect0, "CalibrateMonitorIcon", 225, 214, 168, 139,
                                          "Backdrop_WorkflowDisplay")),
      CalibrateMyMonitorsText(AddFormLabel(*this, &AttachmentRect0, "CalibrateMyMonitorsText", 418, 249, 546, 24,
                                           DunmorStrings::kCalibrateMyMonitors(), 16, true)),
      CalibrateMyMonitorsText1(AddFormLabel(*this, &AttachmentRect0, "CalibrateMyMonitorsText1", 418, 272, 546,
                                            60, DunmorStrings::kCalibrateMyMonitors1(), 14, true)),
      AttachmentRadio1(AddCardRadio(*this, AttachmentRect1, 1, 191, 491)),
      SoftProofIcon(AddFormPicture(*this, &AttachmentRect1, "SoftProofIcon", 245, 439, 118, 122,
                                   "SoftProofWorkflow")),
      SoftProofingText(AddFormLabel(*this, &AttachmentRect1, "SoftProofingText", 418, 459, 546, 24,
                                    DunmorStrings::kPrinterSoftProofingAndMobileTabletSimulation(), 16, true)),
      SoftProofingText1(AddFormLabel(*this, &AttachmentRect1, "SoftProofingText1", 418, 483, 546, 75,
                                     DunmorStrings::kPrinterSoftProofingAndMobileTabletSimulation1(), 14, true)) {
  AttachmentRadio0.SetTabIndex(0);
  AttachmentRadio1.SetTabIndex(1);
  // Add numbers the cards in the order of the calls: calibration becomes 0 and soft proofing 1,
  // the numbers OnSetActive chooses by.
  cards.Add(AttachmentRect0, AttachmentRadio0);
  cards.Add(AttachmentRect1, AttachmentRadio1);
  // Add has installed handlers of its own, so this loop must come after it; the other way round
  // the page's handlers would be overwritten.
  for (int64_t i = 0; i < cards.Count(); ++i) {
    HelpRectangle& rect = cards.Panel(i);
    fw::RadioButton& radio = cards.Radio(i);
    rect.onMouseDown = [this, &rect](int x, int y) { return AttachmentRect_MouseDown(rect, x, y); };
    radio.onAction = [this, &radio] { AttachmentRadio_Action(radio); };
  }
}

bool INF_SoftProofWorkflow::AttachmentRect_MouseDown(HelpRectangle& rect, int, int) {
  return cards.PanelPressed(rect.Index());
}

void INF_SoftProofWorkflow::AttachmentRadio_Action(fw::RadioButton& radio) { cards.Choose(radio.Index()); }

void INF_SoftProofWorkflow::Event_Opening() {
  WizardPage::Event_Opening();
  // The opening runs once for the page's life, so the language layout and
  // the shift are never applied twice.
  AttachmentRadio0.SetValue(true);
  // Only the soft proofing texts are adjusted. FRA and JPN take the title from size 16 to 15; ITA,
  // ESP and RUS raise its height from 24 to 40 and push the text below from 483 to 499, so that a
  // second title line does not run into it.
  const std::string language = QVN_21_Strings::kLanguage();
  if (language == "FRA" || language == "JPN") {
    SoftProofingText.SetFontSize(15);
  } else if (language == "ITA" || language == "ESP" || language == "RUS") {
    SoftProofingText.SetHeight(SoftProofingText.Height() + 16);
    SoftProofingText1.SetTop(SoftProofingText1.Top() + 16);
  }
  ApplyClassicPageOpening(*this);
}

void INF_SoftProofWorkflow::OnSetActive() {
  // Without preferences the calibration card is chosen.
  const bool softProof = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("SoftproofAtStartup");
  const int64_t chosen = softProof ? 1 : 0;
  cards.Radio(chosen).SetValue(true);
  SelectRect(chosen);
  if (mSheet) mSheet->SetBackButtonVisible(false);
  if (onSetActive) onSetActive();
}

bool INF_SoftProofWorkflow::OnKillActive() {
  // Storing this one button is enough for two cards: true brings back card 1, false card 0.
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue("SoftproofAtStartup", AttachmentRadio1.Value());
  // The page itself never holds the user back.
  return WizardPage::OnKillActive();
}
