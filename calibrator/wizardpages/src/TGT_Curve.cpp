#include "wizardpages/TGT_Curve.h"

#include "PageParts.h"
#include "app/App.h"
#include "curves/CurvesNew.h"
#include "fw/form.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardtargets/Popups.h"
#include "wizardtargets/TargetFiles.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kTitleColour = fw::ColorFromHex(0xFFFEFE);
constexpr fw::Color kTextColour = fw::ColorFromHex(0x9A9A9A);
constexpr int64_t kErrorPlacement = 6;
constexpr const char* kErrorPlace = "TGT_Curve-OpenCurveFile";

std::string UntitledCurveName() {
  std::string name = Vask3_10_Strings::IDS_UntitledCurve();
  Popups::RemoveSuffix(name);
  return name;
}

int FindRow(const fw::PopupMenu& list, const std::string& text) {
  for (int i = 0; i < list.RowCount(); ++i)
    if (fw::EqualsIgnoringCase(list.RowText(i), text)) return i;
  return -1;
}

// The page's own selections are made with the list hidden, so its change
// handler sees only the user's choices.
void SelectHidden(fw::PopupMenu& list, int row) {
  list.SetVisible(false);
  list.SetListIndex(row);
  list.SetVisible(true);
}

}  // namespace

TGT_Curve::TGT_Curve() {
  Layout();
  CreateControls();
}

void TGT_Curve::Layout() {
  fw::FormStep(this, __func__);
  SetBounds(fw::Rect{0, 0, kPageWidth, kPageHeight});
}

void TGT_Curve::CreateControls() {
  fw::FormStep(this, __func__);
  ScreenTitle_ = &AddFormLabel(*this, nullptr, "ScreenTitle", 180, 94, 400, 28, Vask3_10_WizardStrings::IDS_TGT_Curve(),
                               20, false);
  Canvas1_ = &Add<fw::Canvas>("Canvas1", 170, 120, 785, 498);
  StaticText2_ = &AddFormLabel(*this, &Canvas1(), "StaticText2", 182, 134, 749, 169,
                               Vask3_10_WizardStrings::IDS_TGT_Curve1(), 14, true);
  m_List_ = &Add<fw::PopupMenu>("m_List", 452, 327, 235, 20);
  StaticText3_ = &AddFormLabel(*this, &Canvas1(), "StaticText3", 180, 327, 260, 20,
                               Vask3_10_WizardStrings::IDS_TGT_Curve2(), 14, false);
  ActionButton_ = &Add<fw::PushButton>("ActionButton", 443, 622, 123, 22);
  ScreenTitle().SetTextColor(kTitleColour);
  StaticText2().SetTextColor(kTextColour);
  StaticText3().SetTextColor(kTextColour);
  StaticText3().SetAlignment(fw::TextAlignment::Right);
  Canvas1().SetTransparent(true);
  Canvas1().SetAllowFocus(false);
  m_List().SetParent(&Canvas1());
  ActionButton().SetCaption(Vask3_10_Strings::IDS_Advanced());
  m_List().onChange = [this] { m_List_Change(); };
  ActionButton().onAction = [this] { ActionButton_Action(); };
}

void TGT_Curve::Event_Opening() {
  WizardPage::Event_Opening();
  SetupCurvePopup(m_List());
}

void TGT_Curve::OnSetActive() { SetCurvePopupToCurrentTarget(m_List()); }

bool TGT_Curve::Shown() const { return mSheet && mIndex >= 0 && mSheet->CurrentIndex() == mIndex; }

void TGT_Curve::Event_Activate() {
  // Stamped before the test below: an activation on another page also
  // starts a new interval.
  if (!ActivationDue(tThen, kActivationGapMicroseconds) || !Shown()) return;
  SetupCurvePopup(m_List());
  SetCurvePopupToCurrentTarget(m_List());
}

void TGT_Curve::SetupCurvePopup(fw::PopupMenu& list) {
  list.SetVisible(false);
  list.RemoveAllRows();
  // Only regular files are listed (also through a link): a folder, or a link
  // to one, is never a curve file whatever its name.
  for (const fw::FolderItem& file : TargetFiles::RegularFiles(App::CurvesFolder())) {
    const std::string name = file.Name();
    if (name.size() >= 4 && fw::Lowercase(name.substr(name.size() - 4)) == ".crv") {
      // A name that is only the suffix would make an empty row.
      if (name.size() > 4) AddToList(list, name.substr(0, name.size() - 4), file.Path());
    } else if (TargetFiles::HasDeclaredType(file)) {
      // A file of the curve file type without the suffix: its whole name
      // (less a final ".tgt").
      AddToList(list, name, file.Path());
    }
  }
  list.SetVisible(true);
  mOriginalCurveCount = list.RowCount();
}

void TGT_Curve::SetCurvePopupToCurrentTarget(fw::PopupMenu& list) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (gamma.IsNil()) return;
  const bool fromFile = gamma.GetTargetGamma() == -1;
  std::string wanted;
  if (fromFile) {
    gamma.GetCurveName(wanted);
    Popups::RemoveSuffix(wanted);
  } else {
    wanted = UntitledCurveName();
  }
  if (fw::EqualsIgnoringCase(wanted, list.Text())) return;
  if (const int row = FindRow(list, wanted); row >= 0) {
    SelectHidden(list, row);
    return;
  }
  RemoveUntitledCurve(list);
  if (list.RowCount() == mOriginalCurveCount) list.AddRow("-");
  std::string tag = wanted;
  if (fromFile) gamma.GetCurvePath(tag);
  AddToList(list, wanted, tag);
  SelectHidden(list, list.RowCount() - 1);
}

void TGT_Curve::AddToList(fw::PopupMenu& list, const std::string& name, const std::string& path) {
  Popups::AddToList(list, name, path, false);
}

void TGT_Curve::RemoveUntitledCurve(fw::PopupMenu& list) {
  if (const int row = FindRow(list, UntitledCurveName()); row >= 0) {
    // Hidden meanwhile: a selection moved by the removal is not a choice.
    const bool visible = list.Visible();
    list.SetVisible(false);
    list.RemoveRow(row);
    list.SetVisible(visible);
  }
}

void TGT_Curve::m_List_Change() {
  if (!m_List().Visible() || m_List().ListIndex() < 0) return;
  const std::string text = m_List().Text();
  if (fw::EqualsIgnoringCase(text, UntitledCurveName())) return;
  HandleCurvePopupHit(m_List(), m_List().ListIndex(), text);
}

void TGT_Curve::HandleCurvePopupHit(fw::PopupMenu& list, int64_t index, const std::string& /*text*/) {
  std::string path;
  if (index >= 0 && index < list.RowCount()) {
    const fw::Variant tag = list.RowTag(static_cast<int>(index));
    if (tag.GetType() == fw::Variant::Type::Text) path = tag.StringValue();
  }
  const int64_t status = OpenCurveFile(path);
  RemoveUntitledCurve(list);
  SetCurvePopupToCurrentTarget(list);
  // A curve that did not load leaves the target as it was, its name too.
  if (status == 0) Globals::gGamma.SetTargetName(Vask3_10_Strings::IDS_UntitledTarget());
}

int64_t TGT_Curve::OpenCurveFile(const std::string& path) {
  // The row's file may have gone, or become a folder, since it was listed;
  // such a path is refused before the library sees it.
  plugins::VaridexTarget target;
  int64_t status = TargetFiles::TargetFor(path, target);
  if (status == 0) status = Globals::gGamma.OpenCurveFile(target);
  if (status != 0) {
    Utils::DisplayError(Vask3_10_Strings::IDS_ErrTargetRead(), status, kErrorPlace, "", false, kErrorPlacement);
    return status;
  }
  // The information, curves and curve-editor windows, those that are open.
  if (HasRunningShell()) RunningShell().RefreshToolWindows();
  return 0;
}

void TGT_Curve::CreateNewCurve() {
  auto window = fw::NewWindow<CurvesNew>();
  window->ShowModal();
}

void TGT_Curve::ActionButton_Action() { CreateNewCurve(); }
