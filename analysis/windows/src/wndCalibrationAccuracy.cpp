/*
 * Lets the user choose a text file from the data folder and then starts test 6 with it. Opening
 * fills the menu; OK stores the chosen item in globals, closes the window, sets currentthread and
 * calls the function kept in Starter. Cancel leads back to the main window's first page. done_
 * marks the chooser as finished and is set before each close made here on purpose, except in
 * CloseIfOpen.
 */
#include "analysis_windows/wndCalibrationAccuracy.h"

#include <cctype>

#include "analysis/globals.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndTarget.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/services.h"

namespace {

fw::PushButton& AddButton(fw::Window& w, const char* name, fw::Rect frame, const std::string& caption,
                          bool isDefault) {
  auto& button = w.Add<fw::PushButton>(name, frame.left, frame.top, frame.width, frame.height);
  button.SetCaption(caption);
  button.SetDefault(isDefault);
  return button;
}

// Compares the last four characters without regard to case: "a.TXT" passes, "txt" is too short.
// The casts matter because tolower is undefined for negative char values.
bool EndsInTxt(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string end = name.substr(name.size() - 4);
  return end[0] == '.' && std::tolower(static_cast<unsigned char>(end[1])) == 't' &&
         std::tolower(static_cast<unsigned char>(end[2])) == 'x' &&
         std::tolower(static_cast<unsigned char>(end[3])) == 't';
}

}  // namespace

wndCalibrationAccuracy::wndCalibrationAccuracy()
    : TestRunDialog(pxr::PXR_Strings1::kSelectFile(), {115, 26, 321, 26}),
      mSelectFile(Add<fw::PopupMenu>("mSelectFile", 115, 64, 166, 20)),
      Cancel(AddButton(*this, "Cancel", {189, 135, 115, 22}, pxr::PXR_Strings1::kCancel(), false)),
      cmdOKforMeasurement(
          AddButton(*this, "cmdOKforMeasurement", {320, 135, 116, 22}, pxr::PXR_Strings1::kOK(), true)) {
  cmdOKforMeasurement.onAction = [this] { cmdOKforMeasurement_Action(); };
  Cancel.onAction = [this] { Cancel_Action(); };
}

std::shared_ptr<wndCalibrationAccuracy> wndCalibrationAccuracy::Instance() {
  return fw::ImplicitInstance<wndCalibrationAccuracy>();
}

void wndCalibrationAccuracy::CloseIfOpen() {
  if (auto open = fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy))) open->Close();
}

namespace {
// The cast is sound because the lookup asks for exactly this type. The result is empty when no
// chooser is open.
std::shared_ptr<wndCalibrationAccuracy> OpenChooser() {
  return std::static_pointer_cast<wndCalibrationAccuracy>(fw::detail::FindOpenWindow(typeid(wndCalibrationAccuracy)));
}
}  // namespace

// True while the user still has to choose; a hidden or finished chooser does not count.
bool wndCalibrationAccuracy::Waiting() {
  const std::shared_ptr<wndCalibrationAccuracy> open = OpenChooser();
  return open && open->Visible() && !open->done_;
}

// Ends the chooser without its Cancel: with done_ set first, the closing event passes and the main
// window is not brought forward.
void wndCalibrationAccuracy::EndIfOpen() {
  if (const std::shared_ptr<wndCalibrationAccuracy> open = OpenChooser()) {
    open->done_ = true;
    open->Close();
  }
}

// Filled in from outside this class. While it is empty, OK records the file and the test number
// but starts nothing.
std::function<void()>& wndCalibrationAccuracy::Starter() {
  static std::function<void()> starter;
  return starter;
}

void wndCalibrationAccuracy::MainWindowToFirstPage() {
  const TestRun::MainWindowHooks& main = TestRun::MainWindow();
  if (main.page) main.page(0);
  if (main.show) main.show();
}

void wndCalibrationAccuracy::Event_Opening() {
  TestRunDialog::Event_Opening();
  const std::optional<fw::FolderItem> folder = globals::dataFolder();
  if (!folder) {
    // Set before the message box, so that Waiting is already false while the message is up.
    done_ = true;
    fw::MsgBox(kNoFolder);
    MainWindowToFirstPage();
    // Closed once the opening has run to its end.
    fw::CallLater(0, [] { CloseIfOpen(); });
    return;
  }
  mSelectFile.RemoveAllRows();
  for (const fw::FolderItem& item : folder->Children())
    if (EndsInTxt(item.Name())) mSelectFile.AddRow(item.Name());
  // The first file is preselected. With no matching file there is no selection, and OK answers
  // with the kNoFile message.
  if (mSelectFile.RowCount() > 0) mSelectFile.SetListIndex(0);
}

void wndCalibrationAccuracy::cmdOKforMeasurement_Action() {
  if (done_) return;
  const std::optional<fw::FolderItem> folder = globals::dataFolder();
  const std::string name = mSelectFile.Text();
  // done_ is still false here, so the window stays usable after the message.
  if (name.empty()) {
    fw::MsgBox(kNoFile);
    return;
  }
  done_ = true;
  // A folder gone since the listing leaves the item unset: the test ends
  // then as for a missing file.
  if (folder)
    globals::mCalibrationAccuracyFile = folder->Child(name);
  else
    globals::mCalibrationAccuracyFile.reset();
  Close();
  // File and test number must both be in place before the starter runs. The patch window also
  // reads the number 6 to choose how it paints.
  globals::currentthread = 6;
  if (Starter()) Starter()();
}

void wndCalibrationAccuracy::Cancel_Action() {
  if (done_) return;
  done_ = true;
  MainWindowToFirstPage();
  if (auto target = fw::detail::FindOpenWindow(typeid(wndTarget))) target->Hide();
  Close();
}

// Returning true holds back the user's close, since Cancel_Action has already closed the window
// itself; that inner close comes through here with done_ set and is let go.
bool wndCalibrationAccuracy::Event_CancelClosing(bool appQuitting) {
  // No test runs yet: the run's Cancel is this window's own, which closes it.
  // Once OK or a missing folder has ended the chooser, the close is only a
  // close.
  if (appQuitting || done_) return false;
  Cancel_Action();
  return true;
}
