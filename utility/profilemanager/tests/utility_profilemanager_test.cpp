// The profile manager's window: its controls, the lock and the jobs giving
// way, centring, move tracking, the special keys, the list's navigation,
// count and scroll, the saving under a new name, the profile folders, the
// two timers, the window's display, the assignment and the file operations.
// Offscreen on two virtual displays of different bounds, on the driven
// clock; profiles are generated in the user's profiles folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "colorsync/icc.h"
#include "colorsync/profile_name.h"
#include "colorsync/device_profiles.h"
#include "colorsync/vcgt.h"
#include "devicesupport/DeviceSupportMac.h"
#include "displays/displays.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/text.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/screens.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "online/TextPromptWindow.h"
#include "quadrel/quadrel.h"
#include "sysinfo/sysinfo.h"
#include "test_world/lock_holder.h"
#include "test_world/world.h"
#include "texts/DunmorStrings.h"
#include "utility/AlertDialog.h"
#include "utility/JobGate.h"
#include "utility/ProfileManagement.h"
#include "utility/ProfileManagerTimers.h"
#include "utility/UtilityApp.h"
#include "windowcolorspace/WindowColorSpace.h"

namespace {

using utility::ProfileManagement;
using utility::UtilityApp;
namespace T = fw::testing;

// Screen 0 (0, 0, 1440, 900), the main one; screen 1 (1440, 0, 1920, 1080).
constexpr const char* kTwoScreens = R"({
  "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1440, "height": 900 },
      "edid": { "vendor": "TVR", "product": 4097, "serial": 3001, "name": "Tavrel Sim A" },
      "model": { "black": 0.3, "peak": 180, "response": { "gamma": 2.2 } } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 1440, "y": 0, "width": 1920, "height": 1080 },
      "edid": { "vendor": "TVR", "product": 4098, "serial": 3002, "name": "Tavrel Sim B" },
      "model": { "black": 0.3, "peak": 200, "response": { "gamma": 2.4 } } }
  ]
})";

// AllowEventsFor counts in ticks of this length, so 3 ticks are the 50 ms that the move timer's
// period takes, and a wait of kTicksPerSecond runs the driven clock through twenty such periods.
constexpr int64_t kTicksPerSecond = 60;

// Counts the ends of drags.
class CountingManager : public ProfileManagement {
 public:
  // Counted in the override below before the base class handles the end of the drag, so the
  // screen, the title and the timer still change as they do in the real window. The tests set it
  // back to 0 once the opening's own move has been handled.
  int ends = 0;
  void DoWindowsWindowMovedMouseUp() override {
    ++ends;
    ProfileManagement::DoWindowsWindowMovedMouseUp();
  }
};

// A display profile of that version: Little CMS's sRGB with 'desc' and
// 'cprt' in the version's own text types.
colorsync::Profile MakeProfile(uint32_t version, const std::string& description) {
  // The sRGB data are parsed anew for each call, so each caller gets a profile of its own to
  // alter. A failed parse is reported but does not stop the function, which then goes on with
  // whatever p holds.
  colorsync::Profile p;
  EXPECT_EQ(colorsync::Profile::Parse(colorsync::ColorSpace::SRGB().ICCData(), &p), colorsync::Status::kOk);
  // The header is taken as a copy, changed and handed back with SetHeader. Without that last call
  // the version and the class would stay those of sRGB.
  colorsync::Header h = p.header();
  h.profileVersion = version;
  h.profileClass = colorsync::kDisplayClass;
  p.SetHeader(h);
  p.SetTag(colorsync::MakeSignature("desc"), ICCSupport::MakeDescriptionTag(description, version));
  p.SetTag(colorsync::MakeSignature("cprt"), version >> 24 >= 4
                                                 ? ICCSupport::MakeDescriptionTag("Copyright test", version)
                                                 : ICCSupport::MakeTextTypeTag("Copyright test"));
  return p;
}

// The fixture runs the window without a modal loop: SetUp makes app_ the running application with
// known widths and sorting, Write puts profiles into the folder that the window scans, and Open
// makes the window and leaves it up. Profiles and the current display profile have to be in place
// before Open, because the opening fills the list and marks the current row.
class ProfileManager : public ::testing::Test {
 protected:
  // The application folders and the running application are set before any window is made. The
  // widths and the sort order are given here because closing a window stores its own in app_, and
  // tests compare against these starting values. Derived fixtures call this first, since they
  // write into profiles_.
  void SetUp() override {
    fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
    SetRunningApp(&app_);
    app_.fProfileListWidths = "72%,28%";
    app_.fSortColumn = 0;
    app_.fSortDirection = 1;
    profiles_ = fw::GetSpecialFolder(fw::SpecialFolder::UserProfiles);
    profiles_.CreateFolders();
  }
  // A step still queued means that a dialog the test expected never opened, so a count other than
  // 0 fails the test. The windows are closed while app_ is still the running application, because
  // closing writes the widths and the flag back into it. The mouse button is released for the sake
  // of the drag test, which may have ended early with it down.
  void TearDown() override {
    EXPECT_EQ(T::DropModalSteps(), 0u);
    EXPECT_TRUE(T::TakeModalErrors().empty());
    T::CloseAllWindows();
    SetRunningApp(nullptr);
    world_.Services().mouseDown = false;
  }
  // Returns the path even when the write failed; the failure is only recorded. Writing a name a
  // second time puts the new profile in the old one's place, which the tests that loop over
  // versions rely on.
  std::string Write(const std::string& name, const colorsync::Profile& p) {
    const std::string path = profiles_.Child(name).Path();
    EXPECT_EQ(p.WriteFile(path), colorsync::Status::kOk);
    return path;
  }
  // Stands in for DoProfileManagement without its modal run, so a test can go on driving the
  // window. The flag is set before the window is made, since the rescroll timer scrolls only while
  // it is true. The window type is a parameter so that CountingManager can be opened in the same
  // way, and app_ shares ownership with the caller.
  template <class W = ProfileManagement>
  std::shared_ptr<W> Open() {
    app_.fDoingProfileManagement = true;
    auto w = fw::NewWindow<W>();
    app_.fProfileManagement = w;
    return w;
  }
  // A list of `rows` rows named by their number.
  static void Fill(ProfileManagement& w, int rows) {
    // The rows and fProfileFolderItems run in parallel, one item for each row, so both are emptied
    // and filled together. The paths lead nowhere, and the rows carry no flag words; a test that
    // needs flags sets the cell tags itself.
    w.ProfilesListBox.RemoveAllRows();
    w.fProfileFolderItems.clear();
    for (int i = 0; i < rows; ++i) {
      w.ProfilesListBox.AddRow(std::vector<std::string>{std::to_string(i), "", ""});
      w.fProfileFolderItems.emplace_back("/nowhere/" + std::to_string(i) + ".icc");
    }
  }
  // Declared before app_, so the simulated displays and folders exist when the application object
  // is built and are destroyed after it. With the clock driven, time passes only when a test lets
  // events run.
  test_world::World world_{{.description = kTwoScreens, .drivenClock = true}};
  UtilityApp app_;
  fw::FolderItem profiles_;
};

// --- the frame ----------------------------------------------------------------------

TEST_F(ProfileManager, TheWindowHasItsControlsInOrderAndItsSettings) {
  // No profile has been written, so this is the window in its barest state: an empty pair of
  // brackets in the title, one placeholder row and the action buttons hidden.
  auto w = Open();
  const std::vector<std::string> names = {
      "FinishedButton", "ProfilesListBox", "IconCanvas", "PromptText", "TypeFilterLabel", "TypeFilterPopup",
      "NameFilterField", "NameFilterLabel", "DomainFilterPopup", "DomainFilterLabel", "CreatorFilterPopup",
      "CreatorFilterLabel", "TypeFilterLabel1", "TypeFilterLabel2", "InfoLabel", "InfoText", "RenameButton",
      "DeleteButton", "AssociatedWithDisplayFilterPopup", "FullPathName", "BoldLabel", "SetButton", "ItalicLabel",
      "TypeFilterLabel21", "ShowOnDiskButton", "DuplicateButton", "RefreshButton", "ExportButton"};
  // A fatal check, because the loop below asks for a control at every index of the table; with
  // fewer controls it would reach past the last one.
  ASSERT_EQ(w->ControlCount(), static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(w->ControlAt(static_cast<int>(i))->Name(), names[i]);

  EXPECT_EQ(w->Width(), 1000);
  EXPECT_EQ(w->Height(), 592);
  EXPECT_EQ(w->Kind(), fw::WindowKind::MovableModal);
  EXPECT_FALSE(w->Resizable());
  EXPECT_TRUE(w->HasCloseButton());
  EXPECT_FALSE(w->HasBackgroundColor());
  EXPECT_TRUE(w->Visible());
  // No display profile: no display to name.
  EXPECT_EQ(w->Title(), "Morvaleen Profile Management []");
  EXPECT_EQ(w->PromptText.Text(), DunmorStrings::kProfileManagerPrompt() + " " +
                                      DunmorStrings::kProfileManagerPrompt2());  // two screens

  fw::ListBox& list = w->ProfilesListBox;
  EXPECT_EQ(list.ColumnCount(), 3);
  EXPECT_TRUE(list.HasHeader());
  EXPECT_EQ(list.DefaultRowHeight(), 24);
  EXPECT_FALSE(list.HasHorizontalScrollBar());
  EXPECT_TRUE(list.HeaderClickSorts());
  EXPECT_TRUE(list.HasBorder());
  EXPECT_EQ(list.TextFont().size, 12);
  // The shares are cut to whole points: 72 % of 580 is 417.6 and becomes 417, 28 % is 162.4 and
  // becomes 162. The third column has no width, but its cells carry the profiles' files as tags.
  EXPECT_EQ(list.ColumnWidths(), "417,162,0");  // 72 % and 28 % of 580 points
  EXPECT_EQ(list.SortedColumn(), 0);
  EXPECT_EQ(list.ColumnSortDirection(0), fw::ListBox::kAscending);

  // The filters lie below the window, at their first values.
  for (fw::Control* c : std::vector<fw::Control*>{&w->TypeFilterPopup, &w->NameFilterField, &w->DomainFilterPopup,
                                                  &w->CreatorFilterPopup, &w->TypeFilterLabel, &w->NameFilterLabel,
                                                  &w->DomainFilterLabel, &w->CreatorFilterLabel})
    EXPECT_GE(c->Top(), w->Height()) << c->Name();
  // These first values decide what the opening lists, even though the controls stand outside the
  // visible area: display profiles only, from every domain, by any creator and under any name.
  EXPECT_EQ(w->TypeFilterPopup.RowText(w->TypeFilterPopup.ListIndex()), "Display Only");
  EXPECT_EQ(w->NameFilterField.Text(), "");
  EXPECT_EQ(w->DomainFilterPopup.RowText(w->DomainFilterPopup.ListIndex()), "All Domains");
  EXPECT_EQ(w->CreatorFilterPopup.RowText(w->CreatorFilterPopup.ListIndex()), "Any");
  EXPECT_FALSE(w->ExportButton.Visible());  // nothing listed: the six stay hidden
  EXPECT_FALSE(w->SetButton.Visible());
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.Cell(0, 0), "No Profiles");
  EXPECT_TRUE(w->BoldLabel.TextFont().bold);
  EXPECT_TRUE(w->ItalicLabel.TextFont().italic);
  // The cast gives null for buttons, popups, fields and lists, so only the labels are held to
  // black text.
  for (int i = 0; i < w->ControlCount(); ++i) {
    if (auto* label = dynamic_cast<fw::Label*>(w->ControlAt(i))) {
      EXPECT_EQ(label->TextColor(), (fw::Color{0, 0, 0})) << label->Name();
    }
  }
  EXPECT_EQ(w->ProfileManagement::kExport3DLut(), "Export 3D LUT\u2026");

  // The background: 231, 231, 231 wherever no control stands.
  const std::string png = world_.Folder() + "/frame.png";
  ASSERT_TRUE(T::GrabToPNG(*w, png));
  fw::Picture picture = fw::Picture::Open(fw::FolderItem(png));
  ASSERT_TRUE(picture);
  // The point lies 12 points above the lower edge of the 592-point window, below the lowest
  // visible controls, so only the background can show there.
  EXPECT_EQ(picture.Pixel(500, 580), (fw::Color{231, 231, 231}));
}

// With more profiles than the list shows, the Date column ends where the
// scroll bar begins: its sort arrow stays in sight.
TEST_F(ProfileManager, TheDateColumnEndsWhereTheScrollBarBegins) {
  // 25 rows of 24 points need 600 points, more than the whole window's 592, so the list must show
  // its vertical bar whatever its exact height is.
  auto w = Open();
  Fill(*w, 25);
  fw::ListBox& list = w->ProfilesListBox;
  list.PressHeader(1);
  T::ProcessEvents();
  ASSERT_EQ(list.SortedColumn(), 1);
  const T::ListColumnsPlace place = T::ListColumns(list);
  ASSERT_TRUE(place.verticalBar);
  EXPECT_EQ(place.sortArrowColumn, 1);
  ASSERT_EQ(place.rights.size(), 3u);
  EXPECT_EQ(place.rights[0], 417);
  // Column 0 keeps its 417 points, and the Date column takes the rest of the width that the bar
  // leaves to the rows. Had it kept its share of the full width, its right end and the sort arrow
  // there would lie beneath the bar.
  EXPECT_EQ(place.rights[1], place.rowsWidth) << list.ColumnWidths();
}

TEST_F(ProfileManager, ClosingStoresTheWidthsEmptiesTheListAndReleasesTheLock) {
  auto w = Open();
  w->ProfilesListBox.SetColumnWidths("300,200,0");
  // The widths are read back instead of being compared with the text that was set, since the list
  // gives the last column whatever remains. Closing must store this settled text and not the one
  // passed in.
  const std::string widths = w->ProfilesListBox.ColumnWidths();  // the last column takes what is left
  EXPECT_EQ(widths.substr(0, 8), "300,200,");
  // The test's shared pointer keeps the object alive after the close, so its emptied list, its
  // folder items and its lock can still be examined.
  w->Close();
  EXPECT_FALSE(app_.fDoingProfileManagement);
  EXPECT_EQ(app_.fProfileListWidths, widths);
  EXPECT_EQ(w->ProfilesListBox.RowCount(), 0);
  EXPECT_TRUE(w->fProfileFolderItems.empty());
  EXPECT_FALSE(w->HoldsLock());
  // The window's own HoldsLock only tells what it believes. That another holder can now take the
  // named lock shows that it was really let go.
  test_world::LockHolder other(ProfileManagement::kLock);
  EXPECT_TRUE(other.Holds());
}

TEST_F(ProfileManager, AnEmptyWidthsTextLeavesColumnTwoNoRoom) {
  app_.fProfileListWidths.clear();
  app_.fSortColumn = 1;
  app_.fSortDirection = -1;
  auto w = Open();
  // With no widths given, the 580 points are divided evenly over the first two columns, 290 each,
  // and nothing is left for the third, which is number two when counted from 0.
  EXPECT_EQ(w->ProfilesListBox.ColumnWidths(), "290,290,0");
  EXPECT_EQ(w->ProfilesListBox.SortedColumn(), 1);
  EXPECT_EQ(w->ProfilesListBox.ColumnSortDirection(1), fw::ListBox::kDescending);
}

// --- the lock ---------------------------------------------------------------------------

TEST_F(ProfileManager, WithTheLockHeldElsewhereTheWindowHidesAndReleasesNothing) {
  test_world::LockHolder other(ProfileManagement::kLock);
  ASSERT_TRUE(other.Holds());
  app_.fProfileListWidths = "72%,28%";
  // On the driven clock an unchanged time shows that the call did not wait for the lock: it tried
  // once and gave up.
  const int64_t before = fw::Microseconds();
  app_.DoProfileManagement();  // no modal run: no step is queued
  EXPECT_EQ(fw::Microseconds(), before);
  EXPECT_FALSE(app_.fDoingProfileManagement);
  EXPECT_FALSE(app_.fProfileManagement);
  EXPECT_EQ(app_.fProfileListWidths, "72%,28%");  // the unprepared window's single column is not kept
  // Still held by the other process.
  fw::NamedLock mine(ProfileManagement::kLock);
  // The manager that failed to get the lock must not release it on its way out. If it had, this
  // attempt would succeed and two managers could be open at once.
  EXPECT_FALSE(mine.TryEnter());

  // Made directly, the window can be inspected in the state that DoProfileManagement throws away.
  // The opening stopped before it prepared the list, hence the single column, no rows, not even
  // the placeholder, and the buttons as they were laid out, SetButton shown and ExportButton not.
  auto hidden = Open();
  EXPECT_FALSE(hidden->Visible());
  EXPECT_FALSE(hidden->HoldsLock());
  EXPECT_EQ(hidden->ProfilesListBox.ColumnCount(), 1);
  EXPECT_EQ(hidden->ProfilesListBox.RowCount(), 0);
  EXPECT_FALSE(hidden->ExportButton.Visible());
  EXPECT_TRUE(hidden->SetButton.Visible());
}

TEST_F(ProfileManager, TheLockIsTakenAtOpeningAndTheJobsGiveWayUntilClosing) {
  bool ran = false, heldMeanwhile = false;
  utility::GateOutcome outcome = utility::GateOutcome::kRan;
  // The step has to be queued before DoProfileManagement, which returns only when the window has
  // closed. It then runs inside the modal loop, while the lock is held.
  T::QueueModalStep([&](fw::Window& w) {
    auto& manager = static_cast<ProfileManagement&>(w);
    EXPECT_TRUE(manager.HoldsLock());
    EXPECT_TRUE(app_.fDoingProfileManagement);
    // The holder is a temporary: it tries for the lock, tells the result and is gone at the end of
    // the statement. A failure to get it means that the window keeps other processes out.
    heldMeanwhile = !test_world::LockHolder(ProfileManagement::kLock).Holds();
    // The load job is put off and not run late: the gate answers kDeferred and never calls the
    // function it was given, so ran is still false after the window has closed.
    outcome = utility::RunJobGate(utility::kLoadJob, [](int64_t) {}, [&] { ran = true; });
    // Ends the modal run. Without this click DoProfileManagement would not come back to the test.
    T::Click(manager.FinishedButton);
  });
  app_.DoProfileManagement();
  EXPECT_TRUE(heldMeanwhile);
  EXPECT_EQ(outcome, utility::GateOutcome::kDeferred);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(app_.fDoingProfileManagement);
  EXPECT_TRUE(test_world::LockHolder(ProfileManagement::kLock).Holds());
}

// --- centring and the on-screen tests -------------------------------------------------------

TEST_F(ProfileManager, CentringTruncatesOnTheScreensWholeBounds) {
  auto w = Open();
  struct Case {
    int screen, left, top;
  };
  // Screen 0 gives (1440 - 1000) / 2 = 220 and (900 - 592) / 2 = 154. Screen 1 adds its own
  // origin: 1440 + (1920 - 1000) / 2 = 1900 and (1080 - 592) / 2 = 244. There is no screen 7, and
  // the window goes to the main screen, with the results of screen 0.
  for (const Case& c : {Case{0, 220, 154}, Case{1, 1900, 244}, Case{7, 220, 154}}) {
    w->DoCenterOnScreen(c.screen);
    EXPECT_EQ(w->Left(), c.left) << c.screen;
    EXPECT_EQ(w->Top(), c.top) << c.screen;
  }
}

TEST_F(ProfileManager, TheOnScreenTestsIncludeTheEdgesAndLookOnlyAcross) {
  auto w = Open();
  w->fLastScreenLeft = 0;
  w->fLastScreenWidth = 1440;
  // The bounds are exactly those of screen 0, so all four edges touch. This still counts as lying
  // completely inside, and touching x = 1440 does not make the window part of screen 1.
  w->SetBounds({0, 0, 1440, 900});
  EXPECT_TRUE(w->InScreenCompletely(0));
  EXPECT_FALSE(w->InScreenCompletely(1));
  w->SetBounds({1000, 100, 1000, 592});
  // A value that no screen has, so the checks can tell an untouched k from one that was set.
  int64_t k = 9;
  EXPECT_FALSE(w->InScreenToLeftPartial(k));  // left 1000 is not left of 0
  EXPECT_EQ(k, 9);
  EXPECT_TRUE(w->InScreenToRightPartial(k));  // right edge 2000 lies on screen 1
  EXPECT_EQ(k, 1);
  w->fLastScreenLeft = 1440;
  w->SetBounds({1440, 100, 1000, 592});
  EXPECT_FALSE(w->InScreenToLeftPartial(k));  // equal: not left of it
  w->SetBounds({-500, 100, 1000, 592});
  EXPECT_FALSE(w->InScreenToLeftPartial(k));  // left of every screen
  // A false answer leaves k in one of two states. When the edge does not pass the last screen's
  // edge at all, nothing is looked up and k keeps its value. Here -500 is left of 1440, so a
  // screen is looked for, none contains that point, and k becomes -1. Callers must go by the
  // returned truth and not by k.
  EXPECT_EQ(k, -1);
}

// The main screen lies left of the desktop's origin, the other one at it:
// the window opens centred on the main screen all the same.
TEST(ProfileManagerPlacement, OpensCentredOnTheMainScreenWhereverItLies) {
  // A plain test without the fixture, because it needs displays of its own. It therefore does the
  // fixture's preparation and clearing itself.
  test_world::World world{{.description = R"({
  "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": -1512, "y": 200, "width": 1512, "height": 982 } },
    { "id": 2, "connector": "SIM-2", "bounds": { "x": 0, "y": 0, "width": 2560, "height": 1440 } }
  ]
})",
                           .drivenClock = true}};
  fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
  UtilityApp app;
  SetRunningApp(&app);
  ASSERT_EQ(fw::Screens().size(), 2u);
  // The checks below mean something only if the main display is number 0 and really has a negative
  // left edge, so both are made sure of first.
  ASSERT_EQ(fw::Screens()[0].bounds.left, -1512);
  app.fDoingProfileManagement = true;
  auto w = fw::NewWindow<ProfileManagement>();
  EXPECT_EQ(w->fMyScreen, 0);
  // That is -1512 + 256 = -1256 across and, in the next line, 200 + 195 = 395 down. Leaving out
  // the screen's origin would give 256 and 195, and the window would come up on the other display.
  EXPECT_EQ(w->Left(), -1512 + (1512 - 1000) / 2);
  EXPECT_EQ(w->Top(), 200 + (982 - 592) / 2);
  // The windows go first, while the application object is still the running one; both objects
  // leave scope only after that.
  T::CloseAllWindows();
  SetRunningApp(nullptr);
}

// --- move tracking ------------------------------------------------------------------------

TEST_F(ProfileManager, ADragEndsInOneCallbackAfterTheButtonIsReleased) {
  // Each display gets a profile because the title names a display only when a display profile was
  // found. Without them both titles would have empty brackets and the change of screen could not
  // be seen there.
  ASSERT_TRUE(quadrel::SetProfile(fw::Screens()[0].displayID, Write("Left.icc", MakeProfile(0x02100000, "Left"))));
  ASSERT_TRUE(quadrel::SetProfile(fw::Screens()[1].displayID, Write("Right.icc", MakeProfile(0x02100000, "Right"))));
  auto w = Open<CountingManager>();
  const std::string left = w->Title();
  ASSERT_EQ(w->fMyScreen, 0);
  // A full second lets the timer of the opening's move fire and go. The count is then set to 0, so
  // it holds only the drags made by the test.
  fw::AllowEventsFor(kTicksPerSecond);  // the opening's own centring is a move too
  w->ends = 0;
  world_.Services().mouseDown = true;
  T::MoveAsUser(*w, 1500, 100);
  ASSERT_TRUE(w->fWindowMovedTimer);
  // Only kept for comparing addresses: the same object must still be there after every further
  // move, which shows that a move during a drag does not replace the timer.
  auto* timer = w->fWindowMovedTimer.get();
  EXPECT_EQ(timer->fPeriod, 50);
  // Nine ticks pass in all, three periods of the timer with the button down. Each time it must
  // find the button pressed and wait on, so no end is counted and the window still belongs to
  // screen 0, although it has long been over screen 1.
  for (int period = 0; period < 3; ++period) {
    T::MoveAsUser(*w, 1510 + period * 10, 100);  // more moves: the same timer
    fw::AllowEventsFor(3);  // 50 ms
    EXPECT_EQ(w->fWindowMovedTimer.get(), timer);
  }
  EXPECT_EQ(w->ends, 0);
  EXPECT_EQ(w->fMyScreen, 0);
  world_.Services().mouseDown = false;
  fw::AllowEventsFor(kTicksPerSecond);
  // The second that was waited holds about twenty periods, yet the end is handled once: the first
  // period after the release deals with it and the timer is dropped.
  EXPECT_EQ(w->ends, 1);
  EXPECT_FALSE(w->fWindowMovedTimer);
  EXPECT_EQ(w->fMyScreen, 1);
  EXPECT_EQ(left, "Morvaleen Profile Management [Tavrel Sim A]");
  EXPECT_EQ(w->Title(), "Morvaleen Profile Management [Tavrel Sim B]");
  // The next move starts a new timer.
  T::MoveAsUser(*w, 1600, 120);
  EXPECT_TRUE(w->fWindowMovedTimer);
  fw::AllowEventsFor(kTicksPerSecond);
  EXPECT_EQ(w->ends, 2);
}

TEST_F(ProfileManager, TheRescrollTimerScrollsOnlyTheOpenManager) {
  auto w = Open();
  Fill(*w, 40);
  // Away from the top, so a scroll to 0 shows. Position 20 must survive the first run of the timer
  // and be gone after the second.
  w->ProfilesListBox.SetScrollPosition(20);
  w->fRescrollTimer = std::make_unique<utility::ProfileManagementRescrollTimer>(*w, 100);
  EXPECT_EQ(w->fRescrollTimer->fPeriod, 100);
  app_.fDoingProfileManagement = false;
  w->fRescrollTimer->Start();
  // Twelve ticks are 200 ms, enough for the 100 ms timer to fire. With the flag off it must leave
  // the list alone, and it stays in place, since the same object is started again below.
  fw::AllowEventsFor(12);
  EXPECT_EQ(w->ProfilesListBox.ScrollPosition(), 20);
  app_.fDoingProfileManagement = true;
  w->fRescrollTimer->Start();
  fw::AllowEventsFor(12);
  EXPECT_EQ(w->ProfilesListBox.ScrollPosition(), 0);
  // The window owns the timer, and a timer that has done its scroll is dropped, so the pointer
  // also tells whether a scroll is still to come.
  EXPECT_FALSE(w->fRescrollTimer);
}

// --- special keys ----------------------------------------------------------------------------

TEST_F(ProfileManager, EachSpecialKeyTogglesItsModeInAnyCase) {
  auto w = Open();
  struct Key {
    const char* key;
    // A pointer to the member lets one loop press each key and look at the flag that belongs to
    // it.
    bool ProfileManagement::*flag;
  };
  for (const Key& k : {Key{"d", &ProfileManagement::fShowDisplayProfileName},
                       Key{"S", &ProfileManagement::fShowScreenNumber},
                       Key{"p", &ProfileManagement::fShowProtectedProfiles},
                       Key{"X", &ProfileManagement::fShowCrossPlatformProfiles},
                       Key{"3", &ProfileManagement::fShow3DLutProfiles},
                       Key{"l", &ProfileManagement::fShowNoCalibrationLUTProfiles},
                       Key{"?", &ProfileManagement::fSpecialKeysLegendVisible},
                       Key{"F", &ProfileManagement::fShowFullPathNames}}) {
    // Each key is pressed twice, once on and once off, so every mode is off again before the next
    // key and when the loop ends. The table mixes small and capital letters, and the presses after
    // the loop use D and S in the other case.
    T::PressKey(*w, k.key);
    EXPECT_TRUE((*w).*k.flag) << k.key;
    T::PressKey(*w, k.key);
    EXPECT_FALSE((*w).*k.flag) << k.key;
  }
  T::PressKey(*w, "D");
  T::PressKey(*w, "s");
  // The name of the profile and the screen's number are added in a fixed order, whichever key came
  // first. With no display profile the first one shows its message in place of a name, and the
  // main screen is number 0.
  EXPECT_EQ(w->Title(), "Morvaleen Profile Management [] (? No display profile found ?) <0>");
  T::PressKey(*w, "?");
  EXPECT_EQ(w->InfoLabel.Text(), "Special Keys");
  EXPECT_EQ(w->InfoText.Text(),
            "\tL\tProfiles with no calibration LUTs highlighted purple\n"
            "\t3\t3D LUT profiles highlighted blue\n"
            "\tP\tProtected profiles highlighted orange\n"
            "\tX\tCross platform profiles highlighted red\n\n"
            "\tF\tFull paths shown below profile list\n"
            "\tD\tDisplay profile name shown in window title\n"
            "\tS\tScreen number shown in window title\n\n"
            "\t?\tShow Special Key descriptions in Profile Information area");
  // Leaving the legend also gives the panel its own heading back; the legend borrows the label as
  // well as the text area.
  T::PressKey(*w, "?");
  EXPECT_EQ(w->InfoLabel.Text(), "Profile Information");
}

// The legend's two long lines wrap; their wrapped parts hang under the
// descriptions, clear of the key column and of the margin before it.
TEST_F(ProfileManager, TheLegendsWrappedLinesHangUnderTheirText) {
  auto w = Open();
  T::PressKey(*w, "?");
  const fw::Rect area{w->InfoText.Left(), w->InfoText.Top(), w->InfoText.Width(), w->InfoText.Height()};
  fw::Picture shown(w->Width(), w->Height());
  w->DrawInto(shown.GetGraphics(), 0, 0);
  // A pixel counts as ink when its three channels together stay below 384, an average under 128.
  // The background's 3 * 231 = 693 and the pale edges of smoothed letters are thus left out.
  auto inked = [&](int x, int y) {
    const fw::Color c = shown.Pixel(x, y);
    return c.red + c.green + c.blue < 3 * 128;
  };
  // Searched column by column, so the first hit is the leftmost ink of the whole text and not
  // merely that of its first line.
  int firstInkedColumn = -1;
  for (int x = area.left; x < area.Right() && firstInkedColumn < 0; ++x)
    for (int y = area.top; y < area.Bottom(); ++y)
      if (inked(x, y)) {
        firstInkedColumn = x - area.left;
        break;
      }
  // The tops of the keys: the key column holds nothing else (the gap within
  // "?" is a few rows, the gap between two lines more).
  std::vector<int> keyTops;
  // Far enough above the area that the first inked row is more than 4 rows away and counts as the
  // top of a key.
  int lastInked = -100;
  for (int y = area.top; y < area.Bottom(); ++y) {
    bool key = false;
    for (int x = area.left + 60; x < area.left + 150; ++x) key = key || inked(x, y);
    if (!key) continue;
    // Rows that follow each other, or are parted by up to 4 empty ones, belong to the same key.
    // This keeps the dot of "?" from being counted as a ninth key.
    if (y - lastInked > 4) keyTops.push_back(y);
    lastInked = y;
  }
  // The keys stand one tab stop in; nothing is drawn left of them.
  EXPECT_GE(firstInkedColumn, 70);
  // Eight keys; the first line takes two lines, the second one.
  ASSERT_EQ(keyTops.size(), 8u);
  // When the first description wraps, the second key stands two lines below the first and the
  // third only one line below the second. At 16 points a line that is 32 against 16, above the
  // limit of 24; if nothing wrapped, both gaps would be equal and the check would fail.
  EXPECT_GT(keyTops[1] - keyTops[0], 3 * (keyTops[2] - keyTops[1]) / 2);
}

// --- navigation, buttons, count and scroll ------------------------------------------------

TEST_F(ProfileManager, NavigationStopsAtBothEnds) {
  auto w = Open();
  Fill(*w, 3);
  struct Case {
    int start;
    bool next;
    int expected;
  };
  // Next stays on the last row, 2, and does nothing without a selection. Previous goes from 1 to 0
  // and from 0 to no selection at all, so the two directions do not end alike.
  for (const Case& c : {Case{0, true, 1}, Case{2, true, 2}, Case{-1, true, -1}, Case{1, false, 0},
                        Case{0, false, -1}, Case{-1, false, -1}}) {
    // Cleared for each case, so a row remembered from the case before cannot affect the move. The
    // loop further down then gives it values on purpose.
    w->fLastIndex = -1;
    w->ProfilesListBox.SetListIndex(c.start);
    c.next ? w->SelectNextItem() : w->SelectPreviousItem();
    EXPECT_EQ(w->ProfilesListBox.ListIndex(), c.expected) << c.start << (c.next ? " next" : " previous");
  }
  // Without a selection nothing moves, whatever row the window remembers.
  for (int64_t remembered : {int64_t{0}, int64_t{1}, int64_t{5}}) {
    w->ProfilesListBox.SetListIndex(-1);
    w->fLastIndex = remembered;
    w->SelectNextItem();
    EXPECT_EQ(w->ProfilesListBox.ListIndex(), -1) << remembered;
  }
}

TEST_F(ProfileManager, TheSixActionButtonsChangeTogetherAndTheOthersStay) {
  auto w = Open();
  // Visibility and enabling are set apart from each other: the buttons are shown and disabled at
  // the same time, and each call has to reach all six and none of the others.
  w->SetButtonsVisible(true);
  w->SetButtonsEnabled(false);
  for (fw::PushButton* b : {&w->SetButton, &w->RenameButton, &w->DeleteButton, &w->ShowOnDiskButton,
                            &w->DuplicateButton, &w->ExportButton}) {
    EXPECT_TRUE(b->Visible()) << b->Name();
    EXPECT_FALSE(b->Enabled()) << b->Name();
  }
  w->SetButtonsVisible(false);
  EXPECT_FALSE(w->DeleteButton.Visible());
  EXPECT_TRUE(w->FinishedButton.Visible() && w->FinishedButton.Enabled());
  EXPECT_TRUE(w->RefreshButton.Visible() && w->RefreshButton.Enabled());
}

TEST_F(ProfileManager, TheCountIsEmptySingularOrPlural) {
  auto w = Open();
  w->fProfileFolderItems.clear();
  Fill(*w, 0);
  // An empty list gives no text instead of a count of 0. The count is centred in a field 20 points
  // high; the pointer read-out uses the same field, left-aligned and higher, so the count has to
  // set both back.
  w->ShowNumProfiles();
  EXPECT_EQ(w->FullPathName.Text(), "");
  EXPECT_EQ(w->FullPathName.Alignment(), fw::TextAlignment::Center);
  EXPECT_EQ(w->FullPathName.Height(), 20);
  w->fProfileFolderItems = {profiles_.Child("a.icc")};
  Fill(*w, 1);
  w->ShowNumProfiles();
  EXPECT_EQ(w->FullPathName.Text(), "1 profile");
  Fill(*w, 12);
  w->ShowNumProfiles();
  EXPECT_EQ(w->FullPathName.Text(), "12 profiles");
}

TEST_F(ProfileManager, RescrollPutsTheDisplayProfileInTheMiddleAndDropsThePendingTimer) {
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  // The height of eleven rows makes half of the list five whole rows, the distance by which the
  // display profile's row is to stand below the first visible one.
  list.SetHeight(11 * 24);
  Fill(*w, 40);
  struct Case {
    int bold;
    bool toTop;
    int expected;
  };
  // Row 20 scrolls to 20 - 5 = 15. Row 3 would give a negative position and is held at 0. With
  // toTop the list goes to 0 however far down the bold row lies, while the index is still brought
  // up to date.
  for (const Case& c : {Case{20, false, 15}, Case{3, false, 0}, Case{20, true, 0}}) {
    for (int row = 0; row < list.RowCount(); ++row) list.SetCellBold(row, 0, row == c.bold);
    // Position 30 is none of the expected results, so a call that did not scroll at all would be
    // noticed.
    list.SetScrollPosition(30);
    // The window scrolls at once here, and a timer left from earlier would move the list to its
    // top shortly after. That is why the direct scroll has to drop it.
    w->fRescrollTimer = std::make_unique<utility::ProfileManagementRescrollTimer>(*w, 100);
    w->fRescrollTimer->Start();
    w->RescrollToDisplayProfile(c.toTop);
    T::ProcessEvents();
    EXPECT_EQ(w->fDisplayProfileIndex, c.bold);
    EXPECT_EQ(list.ScrollPosition(), c.expected) << c.bold << " " << c.toTop;
    EXPECT_FALSE(w->fRescrollTimer);
  }
  // No bold row: the index stays; two bold rows: the first wins.
  for (int row = 0; row < list.RowCount(); ++row) list.SetCellBold(row, 0, false);
  // The index is only overwritten when a bold row is found. It can therefore be out of date, and
  // 20 is simply what the last case above left in it.
  w->UpdateDisplayProfileIndex();
  EXPECT_EQ(w->fDisplayProfileIndex, 20);
  list.SetCellBold(7, 0, true);
  list.SetCellBold(9, 0, true);
  w->UpdateDisplayProfileIndex();
  EXPECT_EQ(w->fDisplayProfileIndex, 7);
}

TEST_F(ProfileManager, TheListShowsTheInstalledProfilesWithTheCurrentOneBold) {
  const std::string a = Write("Alpha.icc", MakeProfile(0x02100000, "Alpha"));
  Write("Beta.icc", MakeProfile(0x04300000, "Beta"));
  const uint32_t display = fw::Screens()[0].displayID;
  // Set before the window is opened, since the opening compares the listed files with the
  // display's profile to choose the bold row.
  ASSERT_TRUE(quadrel::SetProfile(display, a));
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.Cell(0, 0), "Alpha");
  EXPECT_TRUE(list.CellBold(0, 0));
  EXPECT_FALSE(list.CellBold(1, 0));
  EXPECT_EQ(w->fProfileFolderItems.size(), 2u);
  EXPECT_EQ(w->FullPathName.Text(), "2 profiles");
  EXPECT_EQ(app_.GetCopyrightFromProfile(w->fDisplayProfile), "Copyright test");
  // An empty colour space has no profile to read, and the answer is an empty text, not an error.
  EXPECT_EQ(app_.GetCopyrightFromProfile(colorsync::ColorSpace()), "");
}

// A description of millions of characters, or one that breaks its line
// or reorders it, is listed on one line of a few hundred characters; one
// that gives no name leaves the file's name to name the row.
TEST_F(ProfileManager, ALongOrLineBreakingDescriptionIsListedOnOneBoundedLine) {
  // 4 << 20 is 4194304 characters, far beyond the bound, so only a reading that stops at
  // kMostNameCharacters keeps the row short.
  Write("Long.icc", MakeProfile(0x04300000, std::string(4u << 20, 'L')));
  Write("Lines.icc", MakeProfile(0x04300000, "two\nlines\u2028end"));
  Write("Evil.icc", MakeProfile(0x04300000, "\u202Eevil name"));
  Write("Nameless v4.icc", MakeProfile(0x04300000, ""));
  Write("Nameless v2.icc", MakeProfile(0x02100000, ""));
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  ASSERT_EQ(list.RowCount(), 5);
  std::vector<std::string> names;
  for (int row = 0; row < list.RowCount(); ++row) names.push_back(list.Cell(row, 0));
  // The order of the rows does not matter here. Sorting by bytes puts the capitals first, then
  // "two", and last the name that begins with the replacement mark, whose first byte is 0xEF.
  std::sort(names.begin(), names.end());
  const std::string mark = "\xEF\xBF\xBD";
  // Each unwanted character is replaced by one mark and not removed, so words on both sides of a
  // line break stay apart. The ellipsis comes after the full kMostNameCharacters and is not
  // counted among them. The two unnamed profiles show their file names without the extension.
  EXPECT_EQ(names, (std::vector<std::string>{std::string(colorsync::kMostNameCharacters, 'L') + "\xE2\x80\xA6",
                                             "Nameless v2", "Nameless v4", "two" + mark + "lines" + mark + "end",
                                             mark + "evil name"}));
}

// --- saving under a new name ------------------------------------------------------------

struct RenameCase {
  // Becomes the suffix of the test's name, so it may hold only letters and digits. The other
  // fields are the input and what must come of it: the file's name and the first four bytes of the
  // description tag.
  const char* name;
  uint32_t version;
  const char* newName;
  const char* fileName;
  const char* descType;
};

class SaveRenamed : public ProfileManager, public ::testing::WithParamInterface<RenameCase> {};

// The source profile is kept in memory so that the written file can be compared with it tag by
// tag; the description is the only one that may differ.
TEST_P(SaveRenamed, WritesBesideTheSourceWithTheNameAsDescriptionAndEveryOtherTagAsItWas) {
  const RenameCase& c = GetParam();
  const colorsync::Profile source = MakeProfile(c.version, "Original");
  const std::string path = Write("Original.icc", source);
  auto w = Open();
  // Both input and result: it goes in naming the source and comes back naming the written file.
  // After a refusal it must still name the source.
  fw::FolderItem file(path);
  colorsync::Profile opened;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &opened), colorsync::Status::kOk);
  // Starts with the opposite of the expected answer, so the check shows that the call itself set
  // it to false.
  bool replaced = true;
  ASSERT_TRUE(w->SaveRenamedProfile(file, opened, c.newName, false, replaced));
  EXPECT_FALSE(replaced);
  EXPECT_EQ(file.Path(), profiles_.Child(c.fileName).Path());
  EXPECT_TRUE(fw::FolderItem(path).Exists());  // the source stays

  colorsync::Profile written;
  ASSERT_EQ(colorsync::Profile::ReadFile(file.Path(), &written), colorsync::Status::kOk);
  // Compares the whole list of tags: none lost, none added, and the order kept.
  EXPECT_EQ(written.TagSignatures(), source.TagSignatures());
  for (colorsync::Signature sig : source.TagSignatures()) {
    if (sig == colorsync::MakeSignature("desc")) continue;
    EXPECT_EQ(*written.Tag(sig), *source.Tag(sig)) << colorsync::SignatureText(sig);
  }
  const std::vector<uint8_t>& desc = *written.Tag(colorsync::MakeSignature("desc"));
  EXPECT_EQ(std::string(desc.begin(), desc.begin() + 4), c.descType);
  std::string text;
  ASSERT_TRUE(ICCSupport::DescriptiveTagText(desc, text));
  EXPECT_EQ(text, c.newName);
  // Little CMS opens it and reads the same description.
  const std::vector<uint8_t> bytes = written.Serialize();
  EXPECT_EQ(colorsync::CheckWithLcms(bytes), colorsync::Status::kOk);
  colorsync::ColorSpace space;
  // The bytes are read by two parsers. The repository's own reader has just read the description,
  // and the library must also accept the profile and find the same name, or other programs would
  // show a different one.
  ASSERT_EQ(colorsync::ColorSpace::FromICCData(bytes, &space), colorsync::Status::kOk);
  EXPECT_EQ(space.Name(), c.newName);
}

// The three cases cover both description types and the extension: "Evening" gets ".icc" added,
// while "Night.ICC" already ends in it, in capitals, and is kept instead of becoming
// "Night.ICC.icc".
INSTANTIATE_TEST_SUITE_P(Versions, SaveRenamed,
                         ::testing::Values(RenameCase{"Version2", 0x02100000, "Evening", "Evening.icc", "desc"},
                                           RenameCase{"Version4", 0x04300000, "Evening", "Evening.icc", "mluc"},
                                           RenameCase{"EndingInIcc", 0x04300000, "Night.ICC", "Night.ICC", "mluc"}),
                         [](const ::testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

TEST_F(ProfileManager, AnExistingTargetIsNotReplacedWithoutTheQuestion) {
  const std::string path = Write("Original.icc", MakeProfile(0x02100000, "Original"));
  const std::string other = Write("Taken.icc", MakeProfile(0x02100000, "Taken"));
  const std::string before = test_world::ReadText(other);
  auto w = Open();
  fw::FolderItem file(path);
  colorsync::Profile opened;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &opened), colorsync::Status::kOk);
  std::string notice;
  bool cancelOffered = true;
  // The notice is a modal dialog, so its answer is queued before the call that opens it. The step
  // only copies what it sees, and the checks follow after the call. With nothing to decide, no
  // Cancel button is offered.
  T::QueueModalStep([&](fw::Window& w) {
    auto& prompt = static_cast<TextPromptWindow&>(w);
    notice = prompt.PromptText().Text();
    cancelOffered = prompt.CancelButton().Visible();
    T::Click(prompt.OKButton());
  });
  bool replaced = true;
  EXPECT_FALSE(w->SaveRenamedProfile(file, opened, "Taken", false, replaced));
  EXPECT_TRUE(replaced);  // left as it was
  EXPECT_EQ(file.Path(), path);
  // The file is compared byte for byte, which also covers a rewrite that would leave the name and
  // the description alike.
  EXPECT_EQ(test_world::ReadText(other), before);
  EXPECT_EQ(notice, "That profile already exists; please choose another name.");
  EXPECT_FALSE(cancelOffered);
}

TEST_F(ProfileManager, ACancelledReplacementWritesNothing) {
  const std::string path = Write("Original.icc", MakeProfile(0x04300000, "Original"));
  const std::string other = Write("Taken.icc", MakeProfile(0x02100000, "Taken"));
  const std::string before = test_world::ReadText(other);
  auto w = Open();
  fw::FolderItem file(path);
  colorsync::Profile opened;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &opened), colorsync::Status::kOk);
  std::string question;
  T::QueueModalStep([&](fw::Window& w) {
    auto& prompt = static_cast<TextPromptWindow&>(w);
    question = prompt.PromptText().Text();
    T::Click(prompt.CancelButton());
  });
  bool replaced = true;
  // The true asks for the question in place of the plain notice. Cancel must then leave everything
  // as a refusal does: the file item, the replaced flag and the other profile's bytes.
  EXPECT_FALSE(w->SaveRenamedProfile(file, opened, "Taken", true, replaced));
  EXPECT_TRUE(replaced);
  EXPECT_EQ(file.Path(), path);
  EXPECT_EQ(question, "Profile Taken.icc already exists; are you sure that you want to delete it?");
  EXPECT_EQ(test_world::ReadText(other), before);
}

TEST_F(ProfileManager, AConfirmedReplacementWritesOverTheTargetInOneStep) {
  const std::string path = Write("Original.icc", MakeProfile(0x04300000, "Original"));
  const std::string other = Write("Taken.icc", MakeProfile(0x02100000, "Taken"));
  auto w = Open();
  fw::FolderItem file(path);
  colorsync::Profile opened;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &opened), colorsync::Status::kOk);
  // Every deletion is refused: the replacement must not need one.
  fw::testing::SetDeleteHook([](const std::string&) { return -1; });
  T::QueueModalStep([&](fw::Window& w) { T::Click(static_cast<TextPromptWindow&>(w).OKButton()); });
  bool replaced = false;
  const bool saved = w->SaveRenamedProfile(file, opened, "Taken", true, replaced);
  // Taken away directly after the call and before the fatal checks: the hook is shared by all
  // tests, and this fixture's TearDown does not clear it.
  fw::testing::SetDeleteHook(nullptr);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(file.Path(), other);
  colorsync::Profile written;
  // The target was a version 2 profile described as "Taken" from the start. It must now open as a
  // complete profile again and bear the name that was asked for.
  ASSERT_EQ(colorsync::Profile::ReadFile(other, &written), colorsync::Status::kOk);
  std::string text;
  ASSERT_TRUE(ICCSupport::DescriptiveTagText(*written.Tag(colorsync::MakeSignature("desc")), text));
  EXPECT_EQ(text, "Taken");
  // Just the two files: the writing has left no temporary one beside them, and the source was
  // copied, not moved.
  EXPECT_EQ(test_world::FileNames(profiles_.Path()), (std::vector<std::string>{"Original.icc", "Taken.icc"}));
}

TEST_F(ProfileManager, NamesThatLeaveTheFolderAreRefusedBeforeAnyFileIsTouched) {
  const std::string path = Write("Original.icc", MakeProfile(0x02100000, "Original"));
  auto w = Open();
  colorsync::Profile opened;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &opened), colorsync::Status::kOk);
  const std::vector<uint8_t> before = opened.Serialize();
  // The last name is built with its length, 3, because a plain literal would end at the zero byte
  // and become the valid name "a". Even with replacement allowed, each of these is refused without
  // a dialog; none is queued.
  for (const std::string& name : {std::string("../x"), std::string("a/b"), std::string("."), std::string(".."),
                                  std::string(""), std::string("a\0b", 3)}) {
    fw::FolderItem file(path);
    bool replaced = true;
    EXPECT_FALSE(w->SaveRenamedProfile(file, opened, name, true, replaced)) << name;
    EXPECT_TRUE(replaced);
    EXPECT_EQ(file.Path(), path);
  }
  // The refusal has to come before the description is exchanged in memory as well, or the caller
  // would be left with a profile that carries a name no file has.
  EXPECT_EQ(opened.Serialize(), before);
  EXPECT_EQ(test_world::FileNames(profiles_.Path()), std::vector<std::string>{"Original.icc"});
  // "../x" would have landed one folder up, so that folder is looked at too.
  EXPECT_EQ(test_world::FileNames(profiles_.Parent().Path()), std::vector<std::string>{"icc"});
}

TEST_F(ProfileManager, TheDescriptionTakesTheVersionsTypeAndItsCharacters) {
  struct Case {
    uint32_t version;
    std::string name, type, readBack;
  };
  // The version 2 type holds plain ASCII, and each character outside it becomes a single "?",
  // however many bytes it takes in UTF-8: the two-byte letter and the four-byte symbol give one
  // mark each. The version 4 type keeps both. An empty name still makes a tag that can be read.
  for (const Case& c : {Case{0x02100000, "B\u00fcro \U0001F600", "desc", "B?ro ?"},
                        Case{0x04300000, "B\u00fcro \U0001F600", "mluc", "B\u00fcro \U0001F600"},
                        Case{0x02400000, "", "desc", ""}}) {
    const std::vector<uint8_t> tag = ICCSupport::MakeDescriptionTag(c.name, c.version);
    EXPECT_EQ(std::string(tag.begin(), tag.begin() + 4), c.type);
    // Not empty at first, so that for the empty name the check shows the text was really
    // overwritten.
    std::string text = "x";
    ASSERT_TRUE(ICCSupport::DescriptiveTagText(tag, text));
    EXPECT_EQ(text, c.readBack);
    // A cut tag is refused, never read past its end.
    const std::vector<uint8_t> cut(tag.begin(), tag.begin() + 10);
    // Ten bytes end within the count that follows the type and the four reserved bytes, in both
    // kinds of tag.
    EXPECT_FALSE(ICCSupport::DescriptiveTagText(cut, text));
  }
}

TEST_F(ProfileManager, TheProfileListAppendsThePluginsPathsUnfiltered) {
  const std::string a = Write("A.icc", MakeProfile(0x02100000, "A"));
  const std::string b = Write("B.icc", MakeProfile(0x04300000, "B"));
  const uint32_t display = fw::Screens()[1].displayID;
  ASSERT_TRUE(quadrel::SetProfile(display, b));
  std::vector<fw::FolderItem> items;
  // The list is filled twice without being emptied in between. The filter by display is not asked
  // for, so the display's number has no effect: 12345 and 0 both add the same two files in the
  // same order.
  ICCSupport::ICC_BuildProfileList(items, true, false, "", 12345, true);
  ICCSupport::ICC_BuildProfileList(items, true, false, "", 0, true);
  ASSERT_EQ(items.size(), 4u);  // twice each: nothing cleared or removed
  EXPECT_EQ(items[0].Path(), items[2].Path());
  std::vector<fw::FolderItem> associated{fw::FolderItem(a)};
  // Now only the profile of the given display is wanted. It is added behind the entry that was
  // already there, so a caller that wants a fresh list must empty it first.
  ICCSupport::ICC_BuildProfileList(associated, false, true, "", display, false);
  ASSERT_EQ(associated.size(), 2u);
  EXPECT_EQ(associated[1].Path(), b);
}

// --- the profile folders -----------------------------------------------------------------

TEST_F(ProfileManager, TheDomainCodesNameTheirProfilesFolders) {
  const std::string user = fw::GetSpecialFolder(fw::SpecialFolder::UserProfiles).Path();
  const std::string local = fw::GetSpecialFolder(fw::SpecialFolder::LocalProfiles).Path();
  const std::string system = fw::GetSpecialFolder(fw::SpecialFolder::SystemProfiles).Path();
  struct Case {
    int64_t code;
    std::string path;
  };
  // Only the low 16 bits of the code count, read with a sign: 32771 is -32765 + 65536 and means
  // the same folder, and 65536 - 32763 + 65536 = 98309 comes back to -32763 after two turns.
  // Numbers that name no domain give an invalid item with an empty path.
  for (const Case& c : {Case{-32763, user}, Case{0, user}, Case{-32765, local}, Case{32771, local},
                        Case{-32766, system}, Case{-32764, ""}, Case{65536 - 32763 + 65536, user}, Case{5, ""}}) {
    EXPECT_EQ(app_.DoGetSystemProfilesFolder(c.code).Path(), c.path) << c.code;
  }
  EXPECT_FALSE(app_.DoGetCSProfileFolderFromParent(fw::FolderItem()).IsValid());
}

TEST_F(ProfileManager, AWindowAcrossScreensTakesTheMainScreensColourSpace) {
  // The second screen has a profile of its own, so that the answers differ.
  ASSERT_TRUE(quadrel::SetProfile(fw::Screens()[1].displayID, Write("Right.icc", MakeProfile(0x02100000, "Right"))));
  // If both displays had the same colour space, every comparison below would hold whichever screen
  // was chosen.
  ASSERT_NE(WindowColorSpace::OfDisplay(fw::Screens()[1].displayID), WindowColorSpace::OfMainDisplay());
  auto w = Open();
  // The application object's and the window's own answer alike; a window
  // mostly on the second screen is not wholly on it.
  w->SetBounds({1000, 100, 1000, 592});
  EXPECT_EQ(app_.DoGetNSColorSpaceForWindow(w.get()), WindowColorSpace::OfMainDisplay());
  EXPECT_EQ(w->DoGetNSColorSpaceForWindow(w.get()), WindowColorSpace::OfMainDisplay());
  w->SetBounds({1500, 100, 1000, 592});
  EXPECT_EQ(app_.DoGetNSColorSpaceForWindow(w.get()), WindowColorSpace::OfDisplay(fw::Screens()[1].displayID));
  EXPECT_EQ(w->DoGetNSColorSpaceForWindow(w.get()), WindowColorSpace::OfDisplay(fw::Screens()[1].displayID));
  EXPECT_FALSE(app_.DoGetDisplayProfile(nullptr));
}

TEST_F(ProfileManager, AWindowsDisplayProfileIsThatOfTheDisplayUnderItsCentre) {
  // The second screen has a profile of its own; the main screen has none,
  // and so the colour space of sRGB.
  ASSERT_TRUE(quadrel::SetProfile(fw::Screens()[1].displayID, Write("Right.icc", MakeProfile(0x02100000, "Right"))));
  const std::string srgb = colorsync::ColorSpace::SRGB().Name();
  const struct {
    const char* what;
    int64_t left, top, width, height;
    // A text that begins with "(" is the message for no display. The checks below use this first
    // character to tell the two outcomes apart.
    std::string answer;
  } cases[] = {
      {"centre on the second screen", 1000, 100, 1000, 592, "Right"},
      {"centre on the main screen", 100, 100, 1000, 592, srgb},
      {"centre below the screens, overlapping the second", 1500, 1000, 100, 400, "Right"},
      {"on no screen", 9000, 9000, 10, 10, "(Cannot identify the monitor)"},
  };
  auto w = Open();
  // The centres are (1500, 396) on the second screen and (600, 396) on the main one. The third is
  // (1550, 1200), below both screens, but the window overlaps the second between y = 1000 and
  // 1080, and so that display is chosen. The last one touches neither.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    colorsync::ColorSpace profile = colorsync::ColorSpace::SRGB();
    EXPECT_EQ(app_.GetWindowProfile(0, c.left, c.top, c.width, c.height, profile), c.answer);
    EXPECT_EQ(profile.Name(), c.answer.front() == '(' ? srgb : c.answer) << "unchanged when no display is found";
    w->SetBounds({static_cast<int>(c.left), static_cast<int>(c.top), static_cast<int>(c.width),
                  static_cast<int>(c.height)});
    const colorsync::ColorSpace shown = app_.DoGetDisplayProfile(w.get());
    // The two calls report a missing display differently: GetWindowProfile returns a message and
    // leaves its argument alone, while DoGetDisplayProfile returns an empty colour space.
    EXPECT_EQ(shown ? shown.Name() : "", c.answer.front() == '(' ? "" : c.answer);
  }
}

// --- the scan, the presentation and the information panel ---------------------------------

// A profile of the fixtures: sRGB's tags under another description and
// header, with extra tags.
struct Fixture {
  std::string file;  // in the user's profiles folder
  std::string description;
  uint32_t version = 0x02100000;
  uint32_t space = colorsync::MakeSignature("RGB ");
  uint32_t platform = colorsync::MakeSignature("APPL");
  // False writes six zeros as the date, which the list must take for no date at all.
  bool dated = true;
  std::string copyright = "Copyright someone else";
  // Each entry is read as exactly four characters.
  std::vector<const char*> extraTags = {};
};

std::vector<uint8_t> Vcgt() {
  // The type, four reserved bytes and the kind, 1 for a formula. Three numbers for each of three
  // channels follow, nine times four bytes, so the tag has 12 + 36 = 48 bytes.
  std::vector<uint8_t> tag = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 1};  // formula
  // Gamma, lowest and highest value as 16.16 fixed-point numbers, highest byte first: 0x00010000
  // is 1.0, so each channel runs straight from 0 to 1. The curves change nothing on a display;
  // they are there to be found.
  for (int channel = 0; channel < 3; ++channel)
    for (uint32_t v : {0x00010000u, 0u, 0x00010000u})
      for (int shift = 24; shift >= 0; shift -= 8) tag.push_back(static_cast<uint8_t>(v >> shift));
  return tag;
}

colorsync::Profile Build(const Fixture& f) {
  colorsync::Profile p = MakeProfile(f.version, f.description);
  // MakeProfile has already set the version and the class, so the header is taken from its result
  // and only the remaining fields are changed.
  colorsync::Header h = p.header();
  h.dataColorSpace = f.space;
  h.primaryPlatform = f.platform;
  const uint16_t date[6] = {2024, 3, 5, 14, 7, 9};
  for (int i = 0; i < 6; ++i) h.dateTime[i] = f.dated ? date[i] : 0;
  p.SetHeader(h);
  p.SetTag(colorsync::MakeSignature("cprt"), f.version >> 24 >= 4 ? ICCSupport::MakeDescriptionTag(f.copyright, f.version)
                                                                   : ICCSupport::MakeTextTypeTag(f.copyright));
  for (const char* tag : f.extraTags) {
    // Packs the four characters with the first in the highest byte, so "vcgt" becomes 0x76636774.
    const colorsync::Signature sig = static_cast<colorsync::Signature>(tag[0]) << 24 |
                                     static_cast<colorsync::Signature>(tag[1]) << 16 |
                                     static_cast<colorsync::Signature>(tag[2]) << 8 | static_cast<colorsync::Signature>(tag[3]);
    // Apart from the curves only the presence of these tags is tested, so a one-letter text serves
    // as their content.
    p.SetTag(sig, sig == colorsync::MakeSignature("vcgt") ? Vcgt() : ICCSupport::MakeTextTypeTag("x"));
  }
  return p;
}

// Built once and shared. Of the twelve, ten are listed by default: Press is left out for its CMYK
// space and Tablet for its MV04 tag. "Office_low" occurs twice on purpose, as two files with the
// same description, so tests that mean a certain one have to name the file.
const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = {
      {"Studio.icc", "Studio", 0x02100000, colorsync::MakeSignature("RGB "), colorsync::MakeSignature("APPL"), true,
       "Copyright MORVALEEN 2024", {"vcgt", "MV01"}},
      {"Foreign.icc", "Foreign", 0x04300000, colorsync::MakeSignature("RGB "), 0, false},
      {"Office_low.icc", "Office_low"},
      {"Office_med.icc", "Office_med"},
      {"OFFICE_HIGH.icc", "OFFICE_HIGH"},
      {"Office_high2.icc", "Office_high2"},
      {"Office_low", "Office_low"},  // the same member without an extension
      {"Press.icc", "Press", 0x02100000, colorsync::MakeSignature("CMYK")},
      {"Tablet.icc", "Tablet", 0x02100000, colorsync::MakeSignature("RGB "), 0, true, "c", {"MV04"}},
      {"sRGB Custom.icc", "sRGB Custom"},
      {"Windows.icc", "Windows", 0x02100000, colorsync::MakeSignature("RGB "), colorsync::MakeSignature("MSFT")},
      {"Cube.icc", "Cube", 0x04300000, colorsync::MakeSignature("RGB "), 0, true, "c", {"A2B0"}},
  };
  return fixtures;
}

class ProfileList : public ProfileManager {
 protected:
  void SetUp() override {
    ProfileManager::SetUp();
    for (const Fixture& f : Fixtures()) paths_[f.file] = Write(f.file, Build(f));
    // A 40-byte file is no profile.
    auto out = fw::TextOutputStream::Create(profiles_.Child("Broken.icc"));
    // An ICC header alone takes 128 bytes, so this file ends before a reader could even learn what
    // it is. The scan has to pass over it without failing.
    out->Write(std::string(40, 'x'));
    out->Close();
  }
  // To be called before Open, which marks the current row. A file that is not among the fixtures
  // makes at() throw instead of setting a wrong profile.
  void MakeCurrent(const std::string& file) {
    ASSERT_TRUE(quadrel::SetProfile(fw::Screens()[0].displayID, paths_.at(file)));
  }
  // The name must match exactly, letter case included. Without a file the first row of that name
  // is returned, which for "Office_low" may be either of two. The answer is -1 when there is none,
  // and callers that use it as an index check for that first.
  static int RowNamed(const fw::ListBox& list, const std::string& name, const std::string& file = "") {
    for (int row = 0; row < list.RowCount(); ++row) {
      if (list.Cell(row, 0) != name) continue;
      if (!file.empty() && list.CellTag(row, 2).FolderItemValue().Name() != file) continue;
      return row;
    }
    return -1;
  }
  std::map<std::string, std::string> paths_;
};

TEST_F(ProfileList, OnlyTheRGBDisplayProfilesAreListedWithTheirFlagWords) {
  MakeCurrent("Studio.icc");
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  struct Row {
    const char* name;
    const char* file;
    int64_t flags;
    bool bold, italic;
  };
  // The words follow from the fixtures: 256 comes with the A2B0 tag, 8 with a name ending in _low,
  // _med or _high, in any case and with or without an extension, 32 with the sRGB name, 64 with
  // the MSFT platform. In Studio's sum the 4 marks the display's current profile. "Office_high2"
  // gets nothing, since its ending does not match.
  const std::vector<Row> rows = {
      {"Cube", "Cube.icc", 256, false, false},
      {"Foreign", "Foreign.icc", 0, false, false},
      {"Office_high2", "Office_high2.icc", 0, false, false},
      {"Office_low", "Office_low.icc", 8, false, true},
      {"Office_low", "Office_low", 8, false, true},
      {"Office_med", "Office_med.icc", 8, false, true},
      {"OFFICE_HIGH", "OFFICE_HIGH.icc", 8, false, true},
      {"sRGB Custom", "sRGB Custom.icc", 32, false, false},
      {"Studio", "Studio.icc", 1 | 2 | 4 | 128, true, false},
      {"Windows", "Windows.icc", 64, false, false},
  };
  // Fatal, because a missing row would give -1 further down, and the cells of that row do not
  // exist.
  ASSERT_EQ(list.RowCount(), static_cast<int>(rows.size()));
  EXPECT_EQ(w->fProfileFolderItems.size(), rows.size());
  for (const Row& r : rows) {
    const int row = RowNamed(list, r.name, r.file);
    ASSERT_GE(row, 0) << r.file;
    EXPECT_EQ(list.CellTag(row, 0).IntegerValue(), r.flags) << r.file;
    EXPECT_EQ(list.CellBold(row, 0), r.bold) << r.file;
    EXPECT_EQ(list.CellBold(row, 1), r.bold) << r.file;
    EXPECT_EQ(list.CellItalic(row, 0), r.italic) << r.file;
    EXPECT_EQ(list.CellTag(row, 2).FolderItemValue().Path(), paths_.at(r.file));
  }
  // Sorted by name, without regard to case (column 0 ascending).
  for (int row = 1; row < list.RowCount(); ++row)
    EXPECT_LE(fw::Lowercase(list.Cell(row - 1, 0)), fw::Lowercase(list.Cell(row, 0)));
  // Dates: the header's, as local time; none for the foreign profile.
  const int foreign = RowNamed(list, "Foreign");
  EXPECT_EQ(list.Cell(foreign, 1), "(???" ")");
  // A missing date has the number 0, which is what puts such rows before all dated ones when the
  // list is sorted by date.
  EXPECT_EQ(list.CellTag(foreign, 1).DoubleValue(), 0);
  const int studio = RowNamed(list, "Studio");
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so 124 and 2 stand for March 2024. With
  // tm_isdst at -1, mktime itself finds out whether summer time applies, and the test holds in any
  // time zone.
  local.tm_year = 124, local.tm_mon = 2, local.tm_mday = 5, local.tm_hour = 14, local.tm_min = 7, local.tm_sec = 9;
  local.tm_isdst = -1;
  const fw::Date date{static_cast<double>(std::mktime(&local))};
  EXPECT_EQ(list.Cell(studio, 1), fw::ShortDate(date) + ", " + fw::ShortTime(date));
  // The tag holds the full seconds behind the shown text, which has a short form only. Sorting
  // goes by this number.
  EXPECT_EQ(list.CellTag(studio, 1).DoubleValue(), static_cast<double>(fw::SecondsSince1904(date)));
  EXPECT_EQ(w->fDisplayProfileIndex, studio);
  EXPECT_EQ(w->fLastProfileIndex, static_cast<int64_t>(rows.size()) - 1);
  EXPECT_EQ(w->InfoText.Text(), "Select a profile in the list to see more options.");
  EXPECT_TRUE(w->SetButton.Visible());
  EXPECT_FALSE(w->SetButton.Enabled());
  EXPECT_EQ(w->FullPathName.Text(), "10 profiles");
}

TEST_F(ProfileList, TheFiltersThatTheWindowHidesStillWork) {
  auto w = Open();
  // Each change of a filter refills the list at once; no call is needed in between. The tests go
  // back to the earlier value before they try the next filter, so only one differs from its
  // default at a time.
  w->TypeFilterPopup.SetListIndex(3);  // "Tablet Only"
  ASSERT_EQ(w->ProfilesListBox.RowCount(), 1);
  EXPECT_EQ(w->ProfilesListBox.Cell(0, 0), "Tablet");
  w->TypeFilterPopup.SetListIndex(1);
  w->NameFilterField.SetText("OFFICE_");
  // The text is looked for without regard to case: Office_low with and without extension,
  // Office_med, OFFICE_HIGH and Office_high2 make five.
  EXPECT_EQ(w->ProfilesListBox.RowCount(), 5);
  w->NameFilterField.SetText("");
  w->CreatorFilterPopup.SetListIndex(1);  // the maker's only
  ASSERT_EQ(w->ProfilesListBox.RowCount(), 1);
  EXPECT_EQ(w->ProfilesListBox.Cell(0, 0), "Studio");
  w->CreatorFilterPopup.SetListIndex(0);
  w->DomainFilterPopup.SetListIndex(1);  // the system's: none of these
  ASSERT_EQ(w->ProfilesListBox.RowCount(), 1);
  EXPECT_EQ(w->ProfilesListBox.Cell(0, 0), "No Profiles");
  // Choosing the user's domain brings all ten back, since every fixture lies in that folder. The
  // filter stays on for the check below.
  w->DomainFilterPopup.SetListIndex(3);
  EXPECT_EQ(w->ProfilesListBox.RowCount(), 10);
  // The folder's path in other letters still names the user's domain.
  std::string upper = profiles_.Path();
  // toupper is undefined for negative values, which the bytes of a non-ASCII path can be where
  // char is signed, hence the cast to unsigned char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  w->fOSXUserProfilesFolder = fw::FolderItem(upper);
  w->DoFillProfilesList();
  EXPECT_EQ(w->ProfilesListBox.RowCount(), 10);
}

TEST_F(ProfileManager, AnEmptyFolderListsNoProfiles) {
  auto w = Open();
  // A value that an empty list could not have produced: the fill sets the last index only when it
  // lists something, so 7 must still be there afterwards.
  w->fLastProfileIndex = 7;
  w->DoFillProfilesList();
  fw::ListBox& list = w->ProfilesListBox;
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.Cell(0, 0), "No Profiles");
  // The missing tags tell the placeholder from a real row, whose first tag is a flag word and
  // whose third is a file.
  EXPECT_TRUE(list.CellTag(0, 0).IsNull());
  EXPECT_TRUE(list.CellTag(0, 2).IsNull());
  EXPECT_TRUE(w->fProfileFolderItems.empty());
  EXPECT_EQ(w->fLastProfileIndex, 7);
  EXPECT_FALSE(w->DeleteButton.Visible());
  EXPECT_EQ(w->FullPathName.Text(), "");
  list.SetListIndex(0);  // the placeholder cannot be chosen
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ProfileList, TheProfileTestsAndTheHeaderPlatform) {
  auto w = Open();
  struct Case {
    const char* file;
    bool display, tablet, maker, lut, lut3d, roomLight, tuned;
  };
  for (const Case& c : {Case{"Studio.icc", true, false, true, true, false, false, true},
                        Case{"Tablet.icc", false, true, false, false, false, false, false},
                        Case{"Cube.icc", true, false, false, false, true, false, false},
                        Case{"OFFICE_HIGH.icc", true, false, false, false, false, true, false}}) {
    UtilityApp::NamedProfile p;
    ASSERT_EQ(colorsync::Profile::ReadFile(paths_.at(c.file), &p.profile), colorsync::Status::kOk);
    p.path = paths_.at(c.file);
    // The results come back by position: 1 display, 2 tablet, 8 maker, 9 the MV03 tag, 10
    // calibration curves, 11 the 3D table, 12 room light, 13 tuned. They are handed over without a
    // value, so the call has to write every one of them.
    bool r[14];
    w->DoTestProfile(p, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13]);
    EXPECT_FALSE(r[0] || r[3] || r[4] || r[5] || r[6] || r[7]) << c.file;
    EXPECT_EQ(r[1], c.display) << c.file;
    EXPECT_EQ(r[2], c.tablet) << c.file;
    EXPECT_EQ(r[8], c.maker) << c.file;
    EXPECT_FALSE(r[9]) << c.file;  // no MV03 anywhere
    EXPECT_EQ(r[10], c.lut) << c.file;
    EXPECT_EQ(r[11], c.lut3d) << c.file;
    EXPECT_EQ(r[12], c.roomLight) << c.file;
    EXPECT_EQ(r[13], c.tuned) << c.file;
  }
  EXPECT_EQ(ProfileManagement::GetStringFrom4ByteInteger(ProfileManagement::GetPlatformFromProfileHeader(
                fw::FolderItem(paths_.at("Windows.icc")))),
            "MSFT");
  // Shorter than a header, missing, none: 0.
  EXPECT_EQ(ProfileManagement::GetPlatformFromProfileHeader(profiles_.Child("Broken.icc")), 0);
  EXPECT_EQ(ProfileManagement::GetPlatformFromProfileHeader(profiles_.Child("gone.icc")), 0);
  EXPECT_EQ(ProfileManagement::GetPlatformFromProfileHeader(fw::FolderItem()), 0);
  // A zero gives four zero bytes and not an empty text, since the number is always taken apart
  // into four characters.
  EXPECT_EQ(ProfileManagement::GetStringFrom4ByteInteger(0), std::string(4, '\0'));
  // Expects the bytes reversed, and thus a little-endian host; on a big-endian one the value would
  // stay as it is.
  EXPECT_EQ(ProfileManagement::SwapInt32BigToHost(0x01020304u), 0x04030201u);
  EXPECT_EQ(ProfileManagement::SwapOSTypeBigToHost(0x01020304u), 0x04030201u);
}

TEST_F(ProfileManager, ProtectionByFolderNameAndSixParts) {
  auto w = Open();
  const fw::FolderItem local(world_.Folder() + "/local");
  local.CreateFolders();
  local.Child("sub").CreateFolders();
  // The window's own folders are exchanged for ones within the test's world, so the rule for the
  // folders can be tried without writing into the system's.
  w->fOSXLocalProfilesFolder = local;
  // The domain folder's path is compared without regard to letter case.
  const fw::FolderItem system(world_.Folder() + "/System");
  system.CreateFolders();
  w->fOSXSystemProfilesFolder = fw::FolderItem(world_.Folder() + "/SYSTEM");
  struct Case {
    fw::FolderItem file;
    bool protectedProfile;
  };
  const colorsync::Profile p = MakeProfile(0x02100000, "x");
  std::vector<Case> cases;
  // These are protected by their names alone, wherever they lie. The Office one is caught by its
  // form: split at the hyphens it has six parts, Office, 2019, 01, 02, 10 and 30, while
  // "Office-2019" below has only two.
  for (const char* name : {"sRGB Profile.icc", "AdobeRGB1998.icc", "ProPhoto.icm", "Office-2019-01-02-10-30.icc",
                           "WideGamutRGB.icc", "ColorMatch.icc", "AppleRGB.icc"})
    cases.push_back({profiles_.Child(name), true});
  cases.push_back({profiles_.Child("Office-2019.icc"), false});
  cases.push_back({profiles_.Child("Adob.icc"), false});
  cases.push_back({local.Child("Mine.icc"), true});
  // Only files directly in the protected folder count; one folder further down, the same file name
  // is free.
  cases.push_back({local.Child("sub").Child("Mine.icc"), false});
  cases.push_back({system.Child("Mine.icc"), true});
  for (const Case& c : cases) {
    // The files are really written, since a missing file is never protected: the check after the
    // loop shows it for a name that would otherwise match.
    ASSERT_EQ(p.WriteFile(c.file.Path()), colorsync::Status::kOk);
    EXPECT_EQ(w->IsProtectedProfile(c.file), c.protectedProfile) << c.file.Path();
  }
  EXPECT_FALSE(w->IsProtectedProfile(profiles_.Child("srgb-gone.icc")));
  EXPECT_FALSE(w->IsProtectedProfile(fw::FolderItem()));
}

TEST_F(ProfileManager, TheMixedDateTextReadsItsPairsAndKeepsAShortText) {
  // The first four bytes are two pairs, a zero and a digit each, of which the digits are kept;
  // "-03" follows unchanged. The literal is split so that the digits do not become part of the
  // escapes before them, and its length is given because it contains zero bytes.
  EXPECT_EQ(ProfileManagement::GetFixedDateTimeFromMixedString(std::string("\x00" "2\x00" "4-03", 7)), "24-03");
  EXPECT_EQ(ProfileManagement::GetFixedDateTimeFromMixedString("ab"), "ab");
  EXPECT_EQ(ProfileManagement::GetFixedDateTimeFromMixedString(""), "");
}

// --- presentation ----------------------------------------------------------------------------

// The colour of a row (or of the area below the last row) in the picture.
fw::Color RowColour(ProfileManagement& w, int row) {
  // Finds the row by asking the list which row lies at each height, at x = 300, and so needs no
  // knowledge of the header's height or the scroll position. The sample is taken 4 points below
  // the row's upper edge and to the right of short names, where only the row's colour shows.
  fw::ListBox& list = w.ProfilesListBox;
  int y = -1;
  for (int at = 0; at < list.Height() && y < 0; ++at)
    if (list.RowFromXY(300, at) == row) y = at + 4;
  if (y < 0) {  // below the last row: the rows that are not there, each as high as the last
    int lastBottom = 0;
    for (int at = 0; at < list.Height(); ++at)
      if (list.RowFromXY(300, at) == list.RowCount() - 1) lastBottom = at;
    // With three rows, row 3 begins directly below the last one and row 4 one kRowHeight further
    // down. The same 4 points are added as for a real row.
    y = lastBottom + 1 + (row - list.RowCount()) * ProfileManagement::kRowHeight + 4;
  }
  const std::string png = test_world::World::Current()->Folder() + "/rows.png";
  EXPECT_TRUE(T::GrabToPNG(w, png));
  fw::Picture picture = fw::Picture::Open(fw::FolderItem(png));
  // The picture shows the whole window, so the list's own position has to be added to the place
  // within it.
  return picture.Pixel(list.Left() + 300, list.Top() + y);
}

TEST_F(ProfileManager, RowsTakeTheColourOfTheirFirstMatchingFlag) {
  auto w = Open();
  Fill(*w, 3);
  fw::ListBox& list = w->ProfilesListBox;
  struct Case {
    const char* name;
    int64_t flags;
    bool ProfileManagement::*key;
    uint32_t colour;
  };
  // Most cases carry a second flag that must lose against the first. A set member stays yellow
  // even when it is protected and p is on. Without its key a flag colours nothing, and the row is
  // white, as row 0 is in the striping. Under l it is the missing curves that count, so the flag
  // word 0 gives purple and kFlagLUT gives none.
  const Case cases[] = {
      {"set member, whatever the keys", ProfileManagement::kFlagSetMember | ProfileManagement::kFlagProtected,
       &ProfileManagement::fShowProtectedProfiles, 0xFFFFB0},
      {"protected with p", ProfileManagement::kFlagProtected | ProfileManagement::kFlagLUT,
       &ProfileManagement::fShowProtectedProfiles, 0xFFC68A},
      {"protected without p", ProfileManagement::kFlagProtected | ProfileManagement::kFlagLUT, nullptr, 0xFFFFFF},
      {"cross-platform with x", ProfileManagement::kFlagCrossPlatform | ProfileManagement::kFlagLUT,
       &ProfileManagement::fShowCrossPlatformProfiles, 0xFF6060},
      {"3D table with 3", ProfileManagement::kFlag3DLut | ProfileManagement::kFlagLUT,
       &ProfileManagement::fShow3DLutProfiles, 0x00C0FF},
      {"no curves with l", 0, &ProfileManagement::fShowNoCalibrationLUTProfiles, 0xC68AFF},
      {"curves with l", ProfileManagement::kFlagLUT, &ProfileManagement::fShowNoCalibrationLUTProfiles, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    w->fShowProtectedProfiles = w->fShowCrossPlatformProfiles = w->fShow3DLutProfiles = false;
    w->fShowNoCalibrationLUTProfiles = false;
    if (c.key) (*w).*c.key = true;
    list.SetCellTag(0, 0, c.flags);
    // The flags and the tag were changed directly, past the keys that would have redrawn the list,
    // so it is told to draw its rows again.
    w->InvalidateCurrentProfileList();
    EXPECT_EQ(RowColour(*w, 0), fw::ColorFromHex(c.colour)) << c.name;
  }
  // The stripes, also below the last row, where no key colours anything.
  list.SetCellTag(1, 0, int64_t{ProfileManagement::kFlagLUT});
  // Rows 1 and 2 are given curves so that the l key, switched on next, leaves them alone and their
  // stripes can be seen. Rows 3 to 5 do not exist and have no tag to examine; they must be striped
  // all the same.
  list.SetCellTag(2, 0, int64_t{ProfileManagement::kFlagLUT});
  w->fShowNoCalibrationLUTProfiles = true;
  w->InvalidateCurrentProfileList();
  for (int row = 1; row < 6; ++row)
    EXPECT_EQ(RowColour(*w, row), fw::ColorFromHex(row % 2 ? 0xF3F6FA : 0xFFFFFF)) << row;
}

TEST_F(ProfileList, ThePointerReadOutShowsTheNameOrThePathAndTheCountOffTheRows) {
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  // Looks for a height within the first row by asking the list, 2 points below its upper edge, so
  // that one point further is still the same row.
  int y = -1;
  for (int at = 0; at < list.Height() && y < 0; ++at)
    if (list.RowFromXY(100, at) == 0) y = at + 2;
  ASSERT_GE(y, 0);
  const fw::FolderItem file = w->DoGetProfileFolderItemFromList(0);
  w->ProfilesListBox_MouseEnter();
  EXPECT_TRUE(w->fMouseTrackingList);
  w->ProfilesListBox_MouseMove(100, y);
  EXPECT_EQ(w->FullPathName.Text(), "File Name: " + file.Name());
  EXPECT_EQ(w->FullPathName.TextFont().size, 12);
  EXPECT_EQ(w->FullPathName.Height(), 38);
  EXPECT_EQ(w->FullPathName.Alignment(), fw::TextAlignment::Left);
  T::PressKey(*w, "f");
  EXPECT_EQ(w->FullPathName.Text(), "File Name: " + file.Name());  // changes at the next move
  // The f key only changes the mode; the text is renewed by the next move. The pointer is
  // therefore put one point lower, in the same row, and the full path appears in a smaller size
  // than the file name had.
  w->ProfilesListBox_MouseMove(100, y + 1);
  EXPECT_EQ(w->FullPathName.Text(), file.Path());
  EXPECT_EQ(w->FullPathName.TextFont().size, 11);
  w->ProfilesListBox_MouseMove(100, list.Height() - 2);  // below the rows
  EXPECT_EQ(w->FullPathName.Text(), "10 profiles");
  EXPECT_EQ(w->FullPathName.Alignment(), fw::TextAlignment::Center);
  w->ProfilesListBox_MouseMove(100, y);
  w->ProfilesListBox_MouseExit();
  EXPECT_FALSE(w->fMouseTrackingList);
  // -1 is no place in the list, so the next move after the pointer comes back always differs from
  // the remembered one.
  EXPECT_EQ(w->fLastMouseListY, -1);
  EXPECT_EQ(w->FullPathName.Text(), "10 profiles");
}

TEST_F(ProfileList, SortingByDateUsesTheSecondsAndASecondPressReverses) {
  // Distinct dates: each profile one day later than the one before.
  int day = 1;
  // The days run 1, 2, 3 for Charlie, alpha and Bravo, whereas by name the order is alpha, Bravo,
  // Charlie. A sort by the wrong column would therefore be noticed. All three lie before the 5th,
  // the day of the other fixtures.
  for (const char* name : {"Charlie", "alpha", "Bravo"}) {
    Fixture f{std::string(name) + ".icc", name};
    colorsync::Profile p = Build(f);
    colorsync::Header h = p.header();
    h.dateTime[2] = static_cast<uint16_t>(day++);
    p.SetHeader(h);
    Write(f.file, p);
  }
  MakeCurrent("Studio.icc");
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  EXPECT_EQ(list.Cell(0, 0), "alpha");  // names without regard to case
  EXPECT_EQ(list.Cell(1, 0), "Bravo");
  list.PressHeader(1);
  EXPECT_EQ(app_.fSortColumn, 1);
  EXPECT_EQ(app_.fSortDirection, fw::ListBox::kAscending);
  // Sorting does not scroll at once: it leaves a timer behind, which goes to the top of the list a
  // little later, once events run.
  ASSERT_TRUE(w->fRescrollTimer);
  for (int row = 1; row < list.RowCount(); ++row)
    EXPECT_LE(list.CellTag(row - 1, 1).DoubleValue(), list.CellTag(row, 1).DoubleValue());
  EXPECT_EQ(list.Cell(0, 0), "Foreign");  // no date sorts first
  const int charlie = RowNamed(list, "Charlie");
  // The two dates follow each other directly, so alpha stands right under Charlie in ascending
  // order.
  EXPECT_EQ(list.Cell(charlie + 1, 0), "alpha");
  list.PressHeader(1);
  EXPECT_EQ(app_.fSortDirection, fw::ListBox::kDescending);
  EXPECT_EQ(list.Cell(list.RowCount() - 1, 0), "Foreign");
  // The current profile stays bold; the timer scrolls to the top and goes.
  const int studio = RowNamed(list, "Studio");
  EXPECT_TRUE(list.CellBold(studio, 0));
  fw::AllowEventsFor(12);
  EXPECT_FALSE(w->fRescrollTimer);
  EXPECT_EQ(list.ScrollPosition(), 0);
  // The next opening sorts as this one was left.
  w->Close();
  // The order lives on in app_, not in the window. The new window must also look for the current
  // profile after it has sorted, or its index would name the row that Studio had before.
  auto again = Open();
  EXPECT_EQ(again->ProfilesListBox.SortedColumn(), 1);
  EXPECT_EQ(again->ProfilesListBox.Cell(again->ProfilesListBox.RowCount() - 1, 0), "Foreign");
  EXPECT_EQ(again->fDisplayProfileIndex, RowNamed(again->ProfilesListBox, "Studio"));
}

TEST_F(ProfileList, SelectingOneMemberHighlightsItsWholeSet) {
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  list.SetListIndex(RowNamed(list, "Office_med"));
  // Reads the flag from the row's tag, not from the window's fields: the tag is what colours the
  // row.
  auto member = [&](const char* name, const char* file) {
    return (list.CellTag(RowNamed(list, name, file), 0).IntegerValue() & ProfileManagement::kFlagSetMember) != 0;
  };
  // A set is the base name before the ending, "Office", together with the extension "icc", both
  // compared without regard to case. The file without an extension therefore stays outside,
  // although its description is that of a member.
  EXPECT_TRUE(member("Office_low", "Office_low.icc"));
  EXPECT_TRUE(member("Office_med", "Office_med.icc"));
  EXPECT_TRUE(member("OFFICE_HIGH", "OFFICE_HIGH.icc"));
  EXPECT_FALSE(member("Office_low", "Office_low"));  // no extension
  EXPECT_FALSE(member("Office_high2", "Office_high2.icc"));
  EXPECT_TRUE(w->fRLSSelected);
  EXPECT_EQ(w->fRLSSelectedBaseName, "Office");
  EXPECT_EQ(w->fRLSSelectedBaseExtension, "icc");
  EXPECT_EQ(RowColour(*w, RowNamed(list, "OFFICE_HIGH")), fw::ColorFromHex(0xFFFFB0));
  // A profile outside any set clears it.
  list.SetListIndex(RowNamed(list, "Foreign"));
  EXPECT_FALSE(w->fRLSSelected);
  // A value that stands for no set. It is not left empty, because an empty extension could match a
  // file that has none.
  EXPECT_EQ(w->fRLSSelectedBaseExtension, "xxx");
  for (int row = 0; row < list.RowCount(); ++row)
    EXPECT_FALSE(list.CellTag(row, 0).IntegerValue() & ProfileManagement::kFlagSetMember) << row;
}

// --- the information panel -----------------------------------------------------------------

TEST_F(ProfileList, ThePanelDescribesTheSelectedProfile) {
  MakeCurrent("Studio.icc");
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  std::tm local{};
  local.tm_year = 124, local.tm_mon = 2, local.tm_mday = 5, local.tm_hour = 14, local.tm_min = 7, local.tm_sec = 9;
  local.tm_isdst = -1;
  const fw::Date date{static_cast<double>(std::mktime(&local))};
  const std::string created = "created " + fw::ShortDate(date) + ", " + fw::ShortTime(date) + ", ";
  // The sizes depend on how the profiles were written, so they are taken from the files instead of
  // being fixed numbers in the texts.
  auto bytes = [&](const char* file) { return std::to_string(fw::FolderItem(paths_.at(file)).Length()) + " bytes"; };
  struct Case {
    const char* name;
    std::string text;
  };
  // Each case shows lines that the others lack: the current profile with maker, tuning and curves;
  // an undated one, where "created" is followed by the bracket without a blank; a member of a
  // room-light set; and one with a 3D table next to its matrix.
  const std::vector<Case> cases = {
      {"Studio", "Studio (current display profile)\n\n"
                 "  \u2022 Morvaleen Tavrel profile\n"
                 "  \u2022 Copyright MORVALEEN 2024\n"
                 "  \u2022 TavrelTune Adjustments\n"
                 "  \u2022 ICCv 2.1, " + created + bytes("Studio.icc") + "\n"
                 "  \u2022 Has matrix\n"
                 "  \u2022 Has calibration look-up tables\n"},
      {"Foreign", "Foreign\n\n"
                  "  \u2022 Non-Morvaleen profile\n"
                  "  \u2022 Copyright someone else\n"
                  "  \u2022 ICCv 4.3, created(???" "), " + bytes("Foreign.icc") + "\n"
                  "  \u2022 Has matrix\n"
                  "  \u2022 No calibration look-up tables\n"},
      {"Office_med", "Office_med\n\n"
                     "  \u2022 Non-Morvaleen profile\n"
                     "  \u2022 Copyright someone else\n"
                     "  \u2022 ICCv 2.1, " + created + bytes("Office_med.icc") + "\n"
                     "  \u2022 Has matrix\n"
                     "  \u2022 No calibration look-up tables\n"
                     "  \u2022 Room Light Switching profile\n"},
      {"Cube", "Cube\n\n"
               "  \u2022 Non-Morvaleen profile\n"
               "  \u2022 c\n"
               "  \u2022 ICCv 4.3, " + created + bytes("Cube.icc") + "\n"
               "  \u2022 Has matrix and 3D CLUT\n"
               "  \u2022 No calibration look-up tables\n"},
  };
  for (const Case& c : cases) {
    list.SetListIndex(RowNamed(list, c.name));
    EXPECT_EQ(w->InfoText.Text(), c.text) << c.name;
    EXPECT_EQ(w->InfoText.Alignment(), fw::TextAlignment::Left);
  }
}

// A copyright of a million characters over several lines is read as a name
// is, in the list's maker test and in the panel: its first characters on one
// line (cut at the panel's edge), the rest never decoded.
TEST_F(ProfileList, ALongCopyrightIsShownOnOneBoundedLineAndStillNamesTheMaker) {
  const std::string mark = "\uFFFD", ellipsis = "\u2026";
  const std::string head = "Copyright Morvaleen\nline two ";
  const std::string shown = "Copyright Morvaleen" + mark + "line two " +
                            std::string(colorsync::kMostNameCharacters - 29, 'C') + ellipsis;
  for (uint32_t version : {0x02100000u, 0x04300000u}) {
    Fixture f{"Long.icc", "Long copyright", version};
    f.copyright = head + std::string(1 << 20, 'C');
    paths_[f.file] = Write(f.file, Build(f));
    auto w = Open();
    fw::ListBox& list = w->ProfilesListBox;
    const int row = RowNamed(list, "Long copyright");
    ASSERT_GE(row, 0) << std::hex << version;
    list.SetListIndex(row);
    const std::string text = w->InfoText.Text();
    EXPECT_NE(text.find("\u2022 Morvaleen Tavrel profile\n"), std::string::npos) << text.substr(0, 200);
    // The bounded line; its run of C's, wider than the panel, cut at the
    // panel's edge.
    const size_t at = text.find("\u2022 Copyright Morvaleen" + mark + "line two CCCC");
    ASSERT_NE(at, std::string::npos) << text.substr(0, 600);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_TRUE(line.ends_with(ellipsis)) << line;
    // Shorter than the bounded text, so there were two cuts: the first at the number of
    // characters, the second at the width of the panel.
    EXPECT_LT(line.size(), ("\u2022 " + shown).size()) << line;
    EXPECT_LT(text.size(), 2000u);
    w->Close();
  }
}

// A name without a blank as wide as the bound would run past the panel's
// edge: it is cut there with "…", and every line of the panel fits it; a
// long name of words wraps whole.
TEST_F(ProfileList, ANameTooWideForThePanelIsCutWithAnEllipsis) {
  // A word such as "Word245 " adds 8 characters, and one is added only while at least 13 are left
  // up to the bound. With "end" the name thus stays below it, and the list does not shorten it.
  std::string words;
  while (words.size() < colorsync::kMostNameCharacters - 12) words += "Word" + std::to_string(words.size()) + " ";
  const struct {
    std::string name;
    bool cut;
  } cases[] = {{std::string(colorsync::kMostNameCharacters, 'N'), true}, {words + "end", false}};
  for (const auto& c : cases) {
    Write("Wide.icc", Build(Fixture{"Wide.icc", c.name, 0x04300000}));
    auto w = Open();
    fw::ListBox& list = w->ProfilesListBox;
    const int row = RowNamed(list, c.name);
    ASSERT_GE(row, 0) << c.name;
    list.SetListIndex(row);
    const std::string text = w->InfoText.Text();
    const std::string first = text.substr(0, text.find('\n'));
    if (c.cut) {
      EXPECT_TRUE(first.ends_with("\u2026")) << first;
      // Searching backwards from position 0 finds the text only at the very beginning, so this
      // asks whether the line starts with twenty N's.
      EXPECT_EQ(first.rfind(std::string(20, 'N'), 0), 0u) << first;
    } else {
      EXPECT_EQ(first, c.name);
    }
    // Measures the lines as they are shown, after wrapping. Blanks and breaks at the end of a line
    // are taken off first, since they may reach past the edge without anything being seen.
    for (const std::string& line : w->InfoText.ShownLines())
      EXPECT_LE(fw::CurrentFontMetrics().TextWidth(line.substr(0, line.find_last_not_of(" \n") + 1),
                                                   w->InfoText.TextFont()),
                w->InfoText.Width())
          << line;
    w->Close();
  }
}

TEST_F(ProfileList, TheButtonsFollowTheSelection) {
  MakeCurrent("Studio.icc");
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  struct Case {
    const char* name;
    bool set, rename, remove, duplicate;
  };
  // The current profile can only be duplicated. A protected one can only be set. A room-light
  // member can be set and deleted with its set, but not renamed or duplicated, since another name
  // would take it out of the set or add to it.
  for (const Case& c : {Case{"Studio", false, false, false, true}, Case{"Foreign", true, true, true, true},
                        Case{"sRGB Custom", true, false, false, false}, Case{"Office_low", true, false, true, false}}) {
    list.SetListIndex(RowNamed(list, c.name));
    EXPECT_EQ(w->SetButton.Enabled(), c.set) << c.name;
    EXPECT_EQ(w->RenameButton.Enabled(), c.rename) << c.name;
    EXPECT_EQ(w->DeleteButton.Enabled(), c.remove) << c.name;
    EXPECT_EQ(w->DuplicateButton.Enabled(), c.duplicate) << c.name;
    EXPECT_TRUE(w->ShowOnDiskButton.Enabled() && w->ExportButton.Enabled()) << c.name;
  }
  // While another process holds this lock no profile may be assigned, so Set goes off. The state
  // is worked out when the selection changes, which is why another row is chosen after the lock is
  // taken. Renaming does not depend on it.
  test_world::LockHolder analysis("Tavrel3PXR");
  ASSERT_TRUE(analysis.Holds());
  list.SetListIndex(RowNamed(list, "Windows"));
  EXPECT_FALSE(w->SetButton.Enabled());
  EXPECT_TRUE(w->RenameButton.Enabled());
}

TEST_F(ProfileList, ASetHoldingTheDisplayProfileKeepsDeleteOffUntilAnotherSetIsChosen) {
  Write("Home_low.icc", Build({"Home_low.icc", "Home_low"}));
  Write("Home_med.icc", Build({"Home_med.icc", "Home_med"}));
  // The current profile is another member than the one selected below. Deleting takes the whole
  // set, so Delete has to be off even though the selected file itself is not in use.
  MakeCurrent("Office_low.icc");
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  list.SetListIndex(RowNamed(list, "Office_med"));
  EXPECT_TRUE(w->fRLSSelectedContainsDisplayProfile);
  EXPECT_FALSE(w->DeleteButton.Enabled());
  list.SetListIndex(RowNamed(list, "Home_med"));
  // The answer belongs to the selected set and is worked out anew for each. If it stayed true
  // after the first set, Delete would remain off for a set that could go.
  EXPECT_FALSE(w->fRLSSelectedContainsDisplayProfile);
  EXPECT_TRUE(w->DeleteButton.Enabled());
  EXPECT_EQ(w->fRLSSelectedBaseName, "Home");
}

TEST_F(ProfileList, AProfileDeletedBehindTheWindowsBackEmptiesThePanelAndKeepsTheButtons) {
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  list.SetListIndex(RowNamed(list, "Foreign"));
  ASSERT_TRUE(w->RenameButton.Enabled());
  // Deletes the file only; the list still has the row and its tag still names the file. The
  // selection must notice this when it opens the profile.
  ASSERT_TRUE(fw::FolderItem(paths_.at("sRGB Custom.icc")).Delete());
  list.SetListIndex(RowNamed(list, "sRGB Custom"));
  EXPECT_EQ(w->InfoText.Text(), "");
  EXPECT_TRUE(w->RenameButton.Enabled());  // as they were
  w->fShowFullPathNames = true;
  w->ProfilesListBox_MouseMove(100, 3);  // nothing breaks over it either
}


// --- the window's display, the assignment and the file operations ---------------------------

// The display list of the plugins, profiles in the user's profiles folder.
class ProfileActions : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetApplicationFolders(TAVREL_RESOURCES, TAVREL_RESOURCES);
    SetRunningApp(&app_);
    app_.fProfileListWidths = "72%,28%";
    app_.fSortColumn = 0;
    app_.fSortDirection = 1;
    profiles_ = fw::GetSpecialFolder(fw::SpecialFolder::UserProfiles);
    profiles_.CreateFolders();
    // The tests below read and load the display's curves through the tracker that the world sets
    // up. Without it none of them could say anything, so the fixture stops here.
    ASSERT_FALSE(::Globals::gGammaTracker.IsNil());
  }
  void TearDown() override {
    // The two hooks are shared by the whole program. They are cleared here because a test that
    // ends early at a fatal check does not reach its own clearing, and the next test would have
    // its writes or deletions refused.
    ProfileManagement::SetExportWriteHookForTesting(nullptr);
    fw::testing::SetDeleteHook(nullptr);
    EXPECT_EQ(T::DropModalSteps(), 0u);
    EXPECT_TRUE(T::TakeModalErrors().empty());
    T::CloseAllWindows();
    SetRunningApp(nullptr);
    ::Globals::gGammaTracker = {};
  }
  // A display profile named `name` (also its file, + ".icc"), with a
  // 'vcgt' of that gamma when it is above 0, of that colour space and with
  // those extra tags.
  std::string Make(const std::string& name, double gamma = 0, const char* space = "RGB ",
                   std::vector<const char*> extra = {}, const std::string& file = "") {
    // A gamma of 0 leaves the curves out altogether, which is how the tests make a profile without
    // calibration. The file's name follows the description unless another is given, and each call
    // returns the full path.
    colorsync::Profile p = MakeProfile(0x02100000, name);
    colorsync::Header h = p.header();
    h.dataColorSpace = Sig(space);
    p.SetHeader(h);
    if (gamma > 0) p.SetTag(colorsync::kVideoCardGammaTag, VcgtOfGamma(gamma));
    for (const char* tag : extra) p.SetTag(Sig(tag), ICCSupport::MakeTextTypeTag("x"));
    const std::string path = profiles_.Child(file.empty() ? name + ".icc" : file).Path();
    EXPECT_EQ(p.WriteFile(path), colorsync::Status::kOk);
    return path;
  }
  static colorsync::Signature Sig(const char* t) {
    return static_cast<colorsync::Signature>(t[0]) << 24 | static_cast<colorsync::Signature>(t[1]) << 16 |
           static_cast<colorsync::Signature>(t[2]) << 8 | static_cast<colorsync::Signature>(t[3]);
  }
  static std::vector<uint8_t> VcgtOfGamma(double gamma) {
    std::vector<uint8_t> tag = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 1};
    // The 16.16 form of the gamma: 2.0 * 65536 = 131072, or 0x00020000. Other values are cut, so
    // 2.2 becomes 144179.
    const uint32_t fixed = static_cast<uint32_t>(gamma * 65536);
    for (int channel = 0; channel < 3; ++channel)
      for (uint32_t v : {fixed, 0u, 0x00010000u})
        for (int shift = 24; shift >= 0; shift -= 8) tag.push_back(static_cast<uint8_t>(v >> shift));
    return tag;
  }
  static uint32_t Display(int screen) { return fw::Screens()[screen].displayID; }
  std::shared_ptr<ProfileManagement> Open() {
    app_.fDoingProfileManagement = true;
    auto w = fw::NewWindow<ProfileManagement>();
    app_.fProfileManagement = w;
    return w;
  }
  static int Row(const fw::ListBox& list, const std::string& name) {
    for (int row = 0; row < list.RowCount(); ++row)
      if (list.Cell(row, 0) == name) return row;
    return -1;
  }
  static std::vector<std::string> Names(const fw::ListBox& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.RowCount(); ++row) names.push_back(list.Cell(row, 0));
    return names;
  }
  static int64_t Flags(const fw::ListBox& list, int row) { return list.CellTag(row, 0).IntegerValue(); }
  // Answers the next prompt or alert with OK (or Cancel), keeping its text.
  void Answer(bool ok, std::vector<std::string>* texts) {
    // One answer serves one dialog, in the order in which they were queued, and has to be queued
    // before the click that opens it. The texts are added to the caller's list, which must still
    // exist when the step runs. A window of another kind fails the test and is not answered.
    T::QueueModalStep([ok, texts](fw::Window& w) {
      if (auto* prompt = dynamic_cast<TextPromptWindow*>(&w)) {
        if (texts) texts->push_back(prompt->PromptText().Text());
        T::Click(ok ? prompt->OKButton() : prompt->CancelButton());
      } else if (auto* alert = dynamic_cast<utility::AlertDialog*>(&w)) {
        if (texts) texts->push_back(alert->AlertText.Text());
        T::Click(ok ? alert->OKButton : alert->CancelButton);
      } else {
        ADD_FAILURE() << "unexpected window " << w.Title();
      }
    });
  }
  // Answers the next prompt with a reply field: `reply` typed, then OK.
  void Reply(const std::string& reply, std::vector<std::string>* proposed = nullptr) {
    // Notes the proposed text before it overwrites it, so a test can see what the user would have
    // been offered. An empty reply confirmed with OK ends the question just as a cancel would.
    T::QueueModalStep([reply, proposed](fw::Window& w) {
      auto& prompt = static_cast<TextPromptWindow&>(w);
      if (proposed) proposed->push_back(prompt.ReplyText().Text());
      prompt.ReplyText().SetText(reply);
      T::Click(prompt.OKButton());
    });
  }
  // Copies the entries of one kind in the order in which they happened, so a test need not care
  // what else the services have recorded.
  std::vector<fw::TranscriptEntry> Entries(const std::string& kind) {
    std::vector<fw::TranscriptEntry> entries;
    for (const fw::TranscriptEntry& e : world_.Services().Transcript())
      if (e.kind == kind) entries.push_back(e);
    return entries;
  }
  // Unlike the other fixture's world, this one has the plugins and the tracker, because these
  // tests assign profiles and look at the displays' curves. It is again declared first, so that it
  // outlives app_.
  test_world::World world_{{.description = kTwoScreens, .drivenClock = true, .plugins = true, .tracker = true}};
  UtilityApp app_;
  fw::FolderItem profiles_;
};

TEST_F(ProfileActions, SetAssignsTheSelectionLoadsItsCurvesAndMovesTheMark) {
  const std::string a = Make("A");
  const std::string b = Make("B", 2.0);
  Make("C", 0, "CMYK");
  Make("D", 0, "RGB ", {"MV04"});
  ASSERT_TRUE(quadrel::SetProfile(Display(0), a));
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  // C is missing for its colour space and D for its tablet tag, so the list holds just the two
  // profiles that the test moves between.
  ASSERT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(list.CellBold(0, 0));
  EXPECT_EQ(Flags(list, 0) & 4, 4);
  EXPECT_EQ(w->fDisplayProfileFolderItem.Path(), a);
  EXPECT_EQ(w->DisplayProfileShownName(), "A");

  list.SetListIndex(1);
  ASSERT_TRUE(w->SetButton.Enabled());
  // Taken before the click: afterwards A must have lost exactly the 4 of the current profile, and
  // B must have gained exactly that.
  const int64_t flagsA = Flags(list, 0) & ~int64_t{4}, flagsB = Flags(list, 1);
  T::Click(w->SetButton);  // no question: neither is a room-light profile and B has curves

  EXPECT_EQ(colorsync::CurrentProfilePath(displays::UUIDForDisplayID(Display(0))), b);
  EXPECT_EQ(quadrel::GetProfilePath(Display(1)), "");  // the other display untouched
  colorsync::VideoCardGamma vcgt;
  ASSERT_EQ(colorsync::DecodeVideoCardGamma(VcgtOfGamma(2.0), &vcgt), colorsync::Status::kOk);
  const uint32_t n = displays::TransferTableCapacity(Display(0));
  ASSERT_GT(n, 0u);
  std::vector<float> r(n), g(n), bl(n), er, eg, eb;
  uint32_t count = 0;
  // The display's own table is read back and compared with the profile's formula at as many
  // points, so the check covers what was loaded and not just what was asked for. Every 17th entry
  // is enough for a smooth curve.
  displays::GetTransferByTable(Display(0), n, r.data(), g.data(), bl.data(), &count);
  vcgt.Sample(n, &er, &eg, &eb);
  ASSERT_EQ(count, n);
  for (uint32_t i = 0; i < n; i += 17) EXPECT_NEAR(r[i], er[i], 1e-3) << i;
  // In the middle gamma 2 gives 0.5 * 0.5 = 0.25, where an unchanged table would have 0.5.
  EXPECT_LT(r[n / 2], 0.4f);  // gamma 2, not the identity

  // The mark moves within the existing rows. A refill would lose the selection and, with it, what
  // the buttons refer to.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));  // no refill, same order
  EXPECT_FALSE(list.CellBold(0, 0));
  EXPECT_FALSE(list.CellBold(0, 1));
  EXPECT_EQ(Flags(list, 0), flagsA);
  EXPECT_TRUE(list.CellBold(1, 0));
  EXPECT_TRUE(list.CellBold(1, 1));
  EXPECT_EQ(Flags(list, 1), flagsB | 4);
  EXPECT_EQ(w->fDisplayProfileIndex, 1);
  EXPECT_EQ(w->fDisplayProfileFolderItem.Path(), b);
  EXPECT_TRUE(w->fIsCurrentDisplayProfile);
  EXPECT_FALSE(w->SetButton.Enabled());
  EXPECT_FALSE(w->DeleteButton.Enabled());
}

TEST_F(ProfileActions, LeavingARoomLightSetForAProfileWithoutCurvesAsksTwiceAndCancelChangesNothing) {
  const std::string low = Make("Office_low", 2.2);
  Make("Plain");
  ASSERT_TRUE(quadrel::SetProfile(Display(0), low));
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  const int plain = Row(list, "Plain"), office = Row(list, "Office_low");
  ASSERT_GE(plain, 0);
  list.SetListIndex(plain);
  std::vector<std::string> asked;
  // The first answer agrees to leave the set, the second refuses the profile without curves. Both
  // questions come before anything is assigned, so stopping at the second leaves the display, the
  // bold row and the flags untouched.
  Answer(true, &asked);
  Answer(false, &asked);
  T::Click(w->SetButton);
  EXPECT_EQ(asked, (std::vector<std::string>{DunmorStrings::kSwitchOutOfRLS(), DunmorStrings::kNoCalibrationLUT()}));
  EXPECT_EQ(quadrel::GetProfilePath(Display(0)), low);
  EXPECT_TRUE(list.CellBold(office, 0));
  EXPECT_FALSE(list.CellBold(plain, 0));
  EXPECT_EQ(Flags(list, plain) & 4, 0);

  // Plain to a room-light member: the entering question alone (it has curves).
  asked.clear();
  // The same two questions, now both agreed to, bring Plain onto the display. It is the starting
  // point for the way back, on which only entering the set is asked about.
  Answer(true, &asked);
  Answer(true, &asked);
  T::Click(w->SetButton);
  ASSERT_EQ(quadrel::GetProfilePath(Display(0)), fw::FolderItem(list.CellTag(plain, 2).FolderItemValue()).Path());
  list.SetListIndex(office);
  Answer(true, &asked);
  T::Click(w->SetButton);
  // The third entry is the only one added by the way back: Office_low has curves, so the question
  // about missing ones does not come up.
  EXPECT_EQ(asked, (std::vector<std::string>{DunmorStrings::kSwitchOutOfRLS(), DunmorStrings::kNoCalibrationLUT(),
                                             DunmorStrings::kSwitchIntoRLS()}));
  EXPECT_EQ(quadrel::GetProfilePath(Display(0)), low);
}

TEST_F(ProfileActions, AFailedAssignmentSaysSoAndAStaleIndexUnmarksNothing) {
  const std::string a = Make("A", 1.8);
  Make("B", 2.0);
  ASSERT_TRUE(quadrel::SetProfile(Display(0), a));
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  // The current row loses its mark behind the window's back; the index
  // still names it.
  list.SetCellBold(0, 0, false);
  // The flag word still has its 4 although the row is no longer bold. The unmarking goes by the
  // bold cell, so it must skip this row and leave the word as it is.
  const int64_t flagsA = Flags(list, 0);
  list.SetListIndex(1);
  T::Click(w->SetButton);
  EXPECT_EQ(Flags(list, 0), flagsA);  // not a bold row: left alone
  EXPECT_TRUE(list.CellBold(1, 0));

  // A file that is no profile any more (A keeps its flag 4, so its Set
  // button is off: the operation is called directly).
  list.SetListIndex(0);
  fw::WriteFileAtomically(a, "not a profile");
  std::vector<std::string> said;
  Answer(true, &said);
  // The alert is modal, so its answer was queued first. The file is there but cannot be read as a
  // profile, and the operation has to stop before it assigns it; after the deletion below the same
  // call gives the other message.
  w->DoSwitchProfileToSelection();
  ASSERT_EQ(said, (std::vector<std::string>{"Unexpected error: can't open the selected profile's file."}));
  ASSERT_TRUE(fw::FolderItem(a).Delete());
  Answer(true, &said);
  w->DoSwitchProfileToSelection();
  EXPECT_EQ(said.back(), "Unexpected error: can't get find the selected profile's file.");
  // Neither failure moved the mark: B is still what the display uses and what the list shows.
  EXPECT_TRUE(list.CellBold(1, 0));
}

TEST_F(ProfileActions, WithoutADisplayProfileSetTakesTheDisplayUnderTheWindow) {
  const std::string a = Make("A", 2.0);
  auto w = Open();
  EXPECT_FALSE(w->fDisplayProfileFolderItem.IsValid());
  w->fShowDisplayProfileName = true;
  w->DoUpdateTitle();
  EXPECT_EQ(w->Title(), "Morvaleen Profile Management [] (? No display profile found ?)");
  w->ProfilesListBox.SetListIndex(Row(w->ProfilesListBox, "A"));
  // There is no current profile from which the display could be told, so it is taken from where
  // the window stands. The window opened centred on the first screen, and so display 0 gets the
  // profile and display 1 stays without.
  T::Click(w->SetButton);
  EXPECT_EQ(quadrel::GetProfilePath(Display(0)), a);
  EXPECT_EQ(quadrel::GetProfilePath(Display(1)), "");
  EXPECT_TRUE(w->ProfilesListBox.CellBold(Row(w->ProfilesListBox, "A"), 0));
  // The title had found no display to name before. After the assignment it is made again without
  // any further call, now with the display and its new profile.
  EXPECT_EQ(w->Title(), "Morvaleen Profile Management [Tavrel Sim A] (A)");
}

TEST_F(ProfileActions, ADisplayWhoseProfileDoesNotOpenIsPassedOver) {
  const std::string broken = Make("Broken", 2.0);
  const std::string b = Make("B", 2.0);
  const std::string c = Make("C", 2.2);
  // Assigned while the file is still a profile and spoiled afterwards, so the first display points
  // to a file that exists but does not open.
  ASSERT_TRUE(quadrel::SetProfile(Display(0), broken));
  ASSERT_TRUE(quadrel::SetProfile(Display(1), b));
  fw::WriteFileAtomically(broken, "no longer a profile");
  auto w = Open();
  w->SetBounds({1700, 200, ProfileManagement::kWidth, ProfileManagement::kHeight});
  // Called directly in place of a drag: moving the bounds alone would leave the window to its
  // timer. From 1700 to 2700 it lies wholly between 1440 and 3360, on the second screen.
  w->DoMoved();
  ASSERT_EQ(w->fMyScreen, 1);
  w->ProfilesListBox.SetListIndex(Row(w->ProfilesListBox, "C"));
  T::Click(w->SetButton);
  // In looking for the window's display the first one is met with its unreadable profile. It has
  // to be skipped: stopping there would leave the second display unchanged, and choosing it would
  // assign C to the wrong one.
  EXPECT_EQ(quadrel::GetProfilePath(Display(1)), c);
  EXPECT_EQ(quadrel::GetProfilePath(Display(0)), broken);
}

TEST_F(ProfileActions, TheWindowFollowsItsDisplayAndIsCentredWhenItStraddlesIntoANeighbour) {
  const std::string a = Make("A");
  const std::string b = Make("B", 2.0);
  ASSERT_TRUE(quadrel::SetProfile(Display(0), a));
  ASSERT_TRUE(quadrel::SetProfile(Display(1), b));
  auto w = Open();
  w->fShowDisplayProfileName = true;
  w->DoUpdateTitle();
  const std::string first = w->Title();
  EXPECT_EQ(w->fMyScreen, 0);
  EXPECT_EQ(first.substr(0, 30), "Morvaleen Profile Management [");
  EXPECT_EQ(first, "Morvaleen Profile Management [Tavrel Sim A] (A)");
  EXPECT_NE(w->fDisplayName, "");

  w->SetBounds({1700, 200, ProfileManagement::kWidth, ProfileManagement::kHeight});  // wholly on screen 1
  w->DoMoved();
  EXPECT_EQ(w->fMyScreen, 1);
  EXPECT_EQ(w->Left(), 1700);  // found wholly: not centred
  EXPECT_EQ(w->Title(), "Morvaleen Profile Management [Tavrel Sim B] (B)");
  fw::ListBox& list = w->ProfilesListBox;
  ASSERT_GE(Row(list, "B"), 0);
  // Moving to another display changes which profile is the current one, so the bold row moves with
  // the window although no profile was assigned.
  EXPECT_TRUE(list.CellBold(Row(list, "B"), 0));
  EXPECT_FALSE(list.CellBold(Row(list, "A"), 0));

  // Across the left edge of screen 1: screen 0 is named, the window is
  // centred on it.
  w->SetBounds({1200, 200, ProfileManagement::kWidth, ProfileManagement::kHeight});
  // The window reaches from 1200 to 2200 and crosses the edge at 1440. Its left edge is on screen
  // 0, which is taken as the new one, and the window is centred there at (1440 - 1000) / 2 = 220
  // and (900 - 592) / 2 = 154, so that it no longer lies on both.
  w->DoMoved();
  EXPECT_EQ(w->fMyScreen, 0);
  EXPECT_EQ(w->Left(), (1440 - ProfileManagement::kWidth) / 2);
  EXPECT_EQ(w->Top(), (900 - ProfileManagement::kHeight) / 2);
  EXPECT_EQ(w->Title(), first);
  EXPECT_TRUE(list.CellBold(Row(list, "A"), 0));
}

TEST_F(ProfileActions, TheDisplayNameIsRepairedFromTheUsersNameOrTheScreen) {
  auto w = Open();
  struct Case {
    std::string name, user, expected;
  };
  const std::string screen = w->fDisplayName;
  // Only a name that begins with "unknown", in any case, is repaired. The user's name is taken
  // without its ending, "Desk Left-2" becoming "Desk Left", unless it is unknown or empty itself;
  // then the screen's name is used. An empty name stays empty even when the user's would do.
  for (const Case& c : std::vector<Case>{{"Unknown displayName (-1)", "Desk Left-2", "Desk Left"},
                                          {"unknown", "Unknown-3", ""},
                                          {"UNKNOWN x", "", ""},
                                          {"", "Desk Left-2", ""},
                                          {"Studio", "Desk-1", "Studio"}}) {
    w->fDisplayName = c.name;
    w->fDisplayNameUser = c.user;
    w->DoFixDisplayName();
    // An empty expectation for a name that was not empty means that the screen's name is to be
    // used. Its wording is not fixed here; it only has to be present and not unknown again.
    const std::string expected = c.expected.empty() && !c.name.empty() ? "screen" : c.expected;
    if (expected == "screen") {
      EXPECT_FALSE(fw::BeginsWithIgnoringCase(w->fDisplayName, "UNKNOWN")) << c.name;
      EXPECT_NE(w->fDisplayName, "") << c.name;
    } else {
      EXPECT_EQ(w->fDisplayName, expected) << c.name;
    }
  }
  EXPECT_EQ(DeviceSupportMac::NameForScreen("DELL U2720Q"), "DELL U2720Q");
  // The built-in panel is named after the machine the test runs on, so the expected text is worked
  // out from the model in the same way.
  EXPECT_EQ(DeviceSupportMac::NameForScreen("Built-in Retina Display"),
            fw::BeginsWithIgnoringCase(sysinfo::ModelIdentifier(), "iMac") ? "iMac" : "Color LCD");
  EXPECT_FALSE(w->DoGetNSColorSpaceForWindow(w.get()).ICCData().empty());
  EXPECT_EQ(w->DoGetNSColorSpaceForWindow(nullptr), WindowColorSpace::OfMainDisplay());
}

// Files in the Trash under XDG_DATA_HOME, by name.
std::vector<std::string> Trashed(const std::string& folder) { return test_world::FileNames(folder); }

TEST_F(ProfileActions, DeletingAMemberMovesItsWholeSetToTheTrash) {
  // The current profile lies outside the Office set, or Delete would be off for all of its
  // members.
  ASSERT_TRUE(quadrel::SetProfile(Display(0), Make("Studio", 2.2)));
  for (const char* name : {"Office_low", "Office_med", "OFFICE_HIGH", "Office_high2", "Plain"}) Make(name);
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  list.SetListIndex(Row(list, "Office_med"));
  ASSERT_TRUE(w->DeleteButton.Enabled());
  std::vector<std::string> asked;
  Answer(true, &asked);
  T::Click(w->DeleteButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The profile \"Office_med\" is part of a Room Light Switching set. Deleting it will move it to "
                      "the Trash, along with the others in the set (highlighted). Are you sure that you want to "
                      "continue?");
  const std::string trash = fw::GetSpecialFolder(fw::SpecialFolder::ApplicationData).Path() + "/Trash";
  // All three members have gone, though only one was selected. Office_high2 is not among them,
  // since its ending does not match. The names come sorted by bytes, capitals first.
  EXPECT_EQ(Trashed(trash + "/files"), (std::vector<std::string>{"OFFICE_HIGH.icc", "Office_low.icc", "Office_med.icc"}));
  // Each file in the Trash needs its information file beside it, which records where the file came
  // from, so that a file manager can put it back.
  EXPECT_EQ(Trashed(trash + "/info"), (std::vector<std::string>{"OFFICE_HIGH.icc.trashinfo", "Office_low.icc.trashinfo",
                                                                "Office_med.icc.trashinfo"}));
  EXPECT_EQ(Trashed(profiles_.Path()), (std::vector<std::string>{"Office_high2.icc", "Plain.icc", "Studio.icc"}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Office_high2", "Plain", "Studio"}));
  EXPECT_EQ(w->fProfileFolderItems.size(), 3u);
  EXPECT_EQ(w->fLastProfileIndex, 2);
  // The selection goes to the place where the first removed row was. After the removal that is row
  // 0, now Office_high2, so the next click on Delete would be for another profile, and the
  // question names it.
  EXPECT_EQ(list.ListIndex(), 0);  // the row now at the first removed index (OFFICE_HIGH sorted first)

  // A single profile: the plain question, the row after it selected.
  asked.clear();
  list.SetListIndex(0);
  Answer(true, &asked);
  T::Click(w->DeleteButton);
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "Are you sure that you want to delete profile \"Office_high2\"? (it will be moved to the Trash)"}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Plain", "Studio"}));
  EXPECT_EQ(list.ListIndex(), 0);
  // Cancel moves nothing.
  Answer(false, nullptr);
  T::Click(w->DeleteButton);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Plain", "Studio"}));
  EXPECT_TRUE(profiles_.Child("Plain.icc").Exists());
}

TEST_F(ProfileActions, ASetMemberTheTrashRefusesStaysAndTheListIsRebuilt) {
  ASSERT_TRUE(quadrel::SetProfile(Display(0), Make("Studio", 2.2)));
  for (const char* name : {"Office_low", "Office_med", "Office_high"}) Make(name);
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  list.SetListIndex(Row(list, "Office_low"));
  // A value other than 0 refuses the deletion and 0 lets it go on, so just the middle member fails
  // while the other two are moved.
  fw::testing::SetDeleteHook([](const std::string& path) { return path.ends_with("/Office_med.icc") ? EACCES : 0; });
  std::vector<std::string> said;
  // Two dialogs follow from the one click: the question, then the alert about the member that
  // could not be moved.
  Answer(true, &said);
  Answer(true, &said);
  T::Click(w->DeleteButton);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], "Error: couldn't delete.");
  EXPECT_EQ(Trashed(profiles_.Path()), (std::vector<std::string>{"Office_med.icc", "Studio.icc"}));
  // After a partial failure the rows cannot simply be taken out as planned. The list has to show
  // what is really in the folder, so the refused member is still there and the others are gone.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Office_med", "Studio"}));
  EXPECT_EQ(w->fProfileFolderItems.size(), 2u);
}

TEST_F(ProfileActions, DuplicateListsTheCopyUnderItsSourceAndRenameReplacesTheRow) {
  const std::string b = Make("B", 2.0);
  const std::string c = Make("C", 2.0);
  ASSERT_TRUE(quadrel::SetProfile(Display(0), b));
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  list.SetListIndex(Row(list, "B"));
  ASSERT_TRUE(w->DuplicateButton.Enabled());
  const int64_t flags = Flags(list, 0);
  ASSERT_EQ(flags & 4, 4);
  std::vector<std::string> proposed;
  // The proposal is the source's name with "-1" added, and the reply takes it over as it is.
  Reply("B-1", &proposed);
  T::Click(w->DuplicateButton);
  EXPECT_EQ(proposed, std::vector<std::string>{"B-1"});
  EXPECT_TRUE(profiles_.Child("B-1.icc").Exists());
  ASSERT_EQ(Names(list), (std::vector<std::string>{"B", "B-1", "C"}));
  // The copy takes over the source's flags except the 4, because a copy is not what the display
  // uses; it is not bold for the same reason.
  EXPECT_EQ(Flags(list, 1), flags & ~int64_t{4});
  EXPECT_FALSE(list.CellBold(1, 0));
  EXPECT_EQ(list.Cell(1, 1), list.Cell(0, 1));
  EXPECT_EQ(list.CellTag(1, 2).FolderItemValue().Path(), profiles_.Child("B-1.icc").Path());
  EXPECT_EQ(list.ListIndex(), 0);
  EXPECT_EQ(w->fProfileFolderItems.size(), 3u);
  // The new item is inserted at the same index as its row. If it were added at the end, the rows
  // and the items after it would no longer belong together.
  EXPECT_EQ(w->fProfileFolderItems[1].Path(), profiles_.Child("B-1.icc").Path());
  EXPECT_EQ(w->fLastProfileIndex, 2);

  // The shown name in another case: the notice, then the question again
  // with that text; an emptied reply ends it.
  std::vector<std::string> said;
  // Three dialogs are queued for one click: a reply, the notice and a second reply. "b" is the
  // source's own name in another case, so the comparison ignores case. The second question offers
  // the rejected text again for correcting, and the empty reply ends the operation.
  Reply("b", &proposed);
  Answer(true, &said);
  Reply("", &proposed);
  T::Click(w->DuplicateButton);
  EXPECT_EQ(said, std::vector<std::string>{"That profile already exists; please choose another name."});
  EXPECT_EQ(proposed, (std::vector<std::string>{"B-1", "B-1", "b"}));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "B-1", "C"}));

  // A name that would leave the folder: nothing written, no row.
  Reply("../Escaped");
  T::Click(w->DuplicateButton);
  EXPECT_FALSE(profiles_.Parent().Child("Escaped.icc").Exists());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "B-1", "C"}));

  // Rename C: the row in place, the old file gone.
  list.SetListIndex(2);
  ASSERT_TRUE(w->RenameButton.Enabled());
  const std::string date = list.Cell(2, 1);
  // Date and flags are read before the renaming, which rewrites the row in place and must carry
  // both over.
  const int64_t flagsC = Flags(list, 2);
  Reply("Evening");
  T::Click(w->RenameButton);
  EXPECT_FALSE(fw::FolderItem(c).Exists());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "B-1", "Evening"}));
  EXPECT_EQ(list.Cell(2, 1), date);
  EXPECT_EQ(Flags(list, 2), flagsC);
  EXPECT_EQ(list.CellTag(2, 2).FolderItemValue().Path(), profiles_.Child("Evening.icc").Path());
  EXPECT_EQ(w->fProfileFolderItems[2].Path(), profiles_.Child("Evening.icc").Path());
  EXPECT_EQ(Trashed(profiles_.Path()), (std::vector<std::string>{"B-1.icc", "B.icc", "Evening.icc"}));

  // Onto a name whose file exists: the notice once, nothing written or lost.
  list.SetListIndex(2);
  Reply("B-1");
  Answer(true, &said);
  // A renaming onto an existing file stops before the old file is removed, so neither profile is
  // lost. The notice is the second one in said, after the one from the duplicate.
  T::Click(w->RenameButton);
  EXPECT_EQ(said.size(), 2u);
  EXPECT_TRUE(profiles_.Child("Evening.icc").Exists());
  EXPECT_EQ(Trashed(profiles_.Path()), (std::vector<std::string>{"B-1.icc", "B.icc", "Evening.icc"}));
}

// The count under the list and the information panel follow each change
// at once: a copy, a renamed row, a removed set and a removed profile.
TEST_F(ProfileActions, TheCountAndTheInformationFollowEveryChangeAtOnce) {
  ASSERT_TRUE(quadrel::SetProfile(Display(0), Make("Studio", 2.2)));
  for (const char* name : {"Office_low", "Office_med", "Office_high", "Plain"}) Make(name);
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  ASSERT_EQ(w->FullPathName.Text(), "5 profiles");

  list.SetListIndex(Row(list, "Plain"));
  Reply("Plain-1");
  T::Click(w->DuplicateButton);
  ASSERT_EQ(list.RowCount(), 6);
  EXPECT_EQ(w->FullPathName.Text(), "6 profiles");

  list.SetListIndex(Row(list, "Plain-1"));
  // Searching backwards from position 0 asks whether the panel's text begins with the name.
  EXPECT_EQ(w->InfoText.Text().rfind("Plain-1", 0), 0u) << w->InfoText.Text();
  const std::string before = w->InfoText.Text();
  Reply("Evening with a much longer name");
  // Noted before the click, since the renamed row is no longer selected afterwards and its place
  // could not be asked for.
  const int renamed = list.ListIndex();
  T::Click(w->RenameButton);
  EXPECT_EQ(list.Cell(renamed, 0), "Evening with a much longer name") << "in the same place";
  EXPECT_EQ(list.ListIndex(), -1) << "the row is not selected again";
  EXPECT_EQ(w->InfoText.Text(), "");
  EXPECT_EQ(w->FullPathName.Text(), "6 profiles");
  list.SetListIndex(renamed);
  EXPECT_EQ(w->InfoText.Text().rfind("Evening with a much longer name", 0), 0u) << w->InfoText.Text();
  // The longer description also makes the file longer, so a panel that only exchanged the name and
  // kept the old size would not be enough.
  EXPECT_NE(w->InfoText.Text(), before);  // the size too

  list.SetListIndex(Row(list, "Office_med"));
  Answer(true, nullptr);
  T::Click(w->DeleteButton);
  // Six rows less the three of the Office set. The count and the panel must already show the
  // result: nothing lets events run between the click and the checks.
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(w->FullPathName.Text(), "3 profiles");
  ASSERT_GE(list.ListIndex(), 0);
  EXPECT_EQ(w->InfoText.Text().rfind(list.Cell(list.ListIndex(), 0), 0), 0u) << w->InfoText.Text();

  list.SetListIndex(Row(list, "Plain"));
  Answer(true, nullptr);
  T::Click(w->DeleteButton);
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(w->FullPathName.Text(), "2 profiles");
  ASSERT_GE(list.ListIndex(), 0);
  EXPECT_EQ(w->InfoText.Text().rfind(list.Cell(list.ListIndex(), 0), 0), 0u) << w->InfoText.Text();
}

TEST_F(ProfileActions, ExportStartsInDocumentsThenTheLastFolderAndNeverLosesAFile) {
  const std::string b = Make("B", 2.0);
  ASSERT_TRUE(quadrel::SetProfile(Display(0), b));
  auto w = Open();
  fw::ListBox& list = w->ProfilesListBox;
  list.SetListIndex(0);
  ASSERT_TRUE(w->ExportButton.Visible());
  const fw::FolderItem out(world_.Folder() + "/exports");
  ASSERT_TRUE(out.CreateFolders());
  // The folder dialog takes its answer from a queue, as the modal windows do, so the folder is
  // given before the click. Each export uses up one answer.
  world_.Services().QueueDialogAnswer(out.Path());
  T::Click(w->ExportButton);
  world_.Services().QueueDialogAnswer(out.Path());
  Answer(true, nullptr);  // overwrite
  T::Click(w->ExportButton);
  const std::vector<fw::TranscriptEntry> dialogs = Entries("select-folder");
  ASSERT_EQ(dialogs.size(), 2u);
  const auto has = [](const fw::TranscriptEntry& e, const std::string& detail) {
    return std::find(e.details.begin(), e.details.end(), detail) != e.details.end();
  };
  EXPECT_TRUE(has(dialogs[0], "folder: " + fw::GetSpecialFolder(fw::SpecialFolder::Documents).Path()));
  EXPECT_TRUE(has(dialogs[0], "action: Export"));
  // The second dialog opens in the folder chosen the first time, whereas the first one started in
  // the documents folder.
  EXPECT_TRUE(has(dialogs[1], "folder: " + out.Path()));
  const std::string original = test_world::ReadText(b);
  EXPECT_EQ(test_world::ReadText(out.Child("B.icc").Path()), original);

  // An existing target and Cancel: both files as they were.
  fw::WriteFileAtomically(out.Child("B.icc").Path(), "older");
  world_.Services().QueueDialogAnswer(out.Path());
  std::vector<std::string> asked;
  Answer(false, &asked);
  // The overwrite question comes after the folder is chosen. Cancel there has to leave the older
  // file's content alone, which is why it was replaced by a short text that a copy would change.
  T::Click(w->ExportButton);
  EXPECT_EQ(asked, std::vector<std::string>{DunmorStrings::kExportOverwritePrompt()});
  EXPECT_EQ(test_world::ReadText(out.Child("B.icc").Path()), "older");
  EXPECT_EQ(test_world::ReadText(b), original);

  // Into the profile's own folder: nothing asked, nothing changed.
  world_.Services().QueueDialogAnswer(profiles_.Path());
  // Source and target are the same file here. Copying would write over the file while it is being
  // read, so the export ends without the overwrite question; an unexpected one would fail the
  // test.
  T::Click(w->ExportButton);
  EXPECT_EQ(test_world::ReadText(b), original);
  EXPECT_EQ(Trashed(profiles_.Path()), std::vector<std::string>{"B.icc"});

  // A copy that fails once it has begun: the old target, no temporary, the alert.
  ProfileManagement::SetExportWriteHookForTesting([](int64_t) { return false; });
  world_.Services().QueueDialogAnswer(out.Path());
  asked.clear();
  // The first answer allows the overwriting, the second closes the alert. The write hook refuses
  // from the first block on, so the copy fails only after the user has agreed.
  Answer(true, &asked);
  Answer(true, &asked);
  T::Click(w->ExportButton);
  EXPECT_EQ(asked, (std::vector<std::string>{DunmorStrings::kExportOverwritePrompt(),
                                             ProfileManagement::kErrCouldntExport()}));
  // The old file can survive this only because the copy is written elsewhere first and takes the
  // target's place once it is complete.
  EXPECT_EQ(test_world::ReadText(out.Child("B.icc").Path()), "older");
  EXPECT_EQ(Trashed(out.Path()), std::vector<std::string>{"B.icc"});
}

TEST_F(ProfileActions, ShowOnDiskRevealsTheFileAndNoSelectionDoesNothing) {
  const std::string b = Make("B", 2.0);
  ASSERT_TRUE(quadrel::SetProfile(Display(0), b));
  auto w = Open();
  // Every operation is called directly, because the buttons would be off without a selection. None
  // of them may open a dialog: no answer is queued for one.
  w->ProfilesListBox.SetListIndex(-1);
  w->DoShowOnDisk();
  w->DoExport();
  w->DoDeleteSelection();
  w->DoDuplicateSelection();
  w->DoRenameSelection();
  EXPECT_TRUE(world_.Services().Transcript().empty() || Entries("reveal").empty());
  EXPECT_TRUE(Entries("select-folder").empty());
  w->ProfilesListBox.SetListIndex(0);
  T::Click(w->ShowOnDiskButton);
  const std::vector<fw::TranscriptEntry> reveals = Entries("reveal");
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_EQ(reveals[0].text, b);
  w->DoMakeCubeFile(fw::FolderItem(b), fw::FolderItem(world_.Folder() + "/cube"));
  EXPECT_FALSE(fw::FolderItem(world_.Folder() + "/cube").Exists());
}

}  // namespace
