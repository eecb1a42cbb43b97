// The display-maker prompt: OK with and without a name, Cancel, the keys
// that close nothing, a pasted line break, and the windows left after ten
// uses.
#include <gtest/gtest.h>

#include <string>

#include "classic_dialogs_env.h"
#include "fw/ui_testing.h"
#include "settingsdialogs/ManufDialog.h"

namespace {

using ManufDialog = classic_dialogs_test::ClassicDialogTest;

TEST_F(ManufDialog, OKEndsWithOneForAnyTextAsTypedAndTwoForNone) {
  // Only an empty field answers 2. Three spaces count as a name, and the spaces around " Eizo "
  // are kept.
  const struct {
    const char* typed;
    int64_t answer;
  } cases[] = {{"", 2}, {"   ", 1}, {"Eizo", 1}, {" Eizo ", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    // `::ManufDialog` is the dialog class, while the unqualified name is this file's alias for the
    // fixture.
    auto dialog = fw::NewWindow<::ManufDialog>();
    WhenShown<::ManufDialog>([&](::ManufDialog& d) {
      EXPECT_EQ(d.m_Value().Text(), "");
      // The field has the focus on opening, so the typing below reaches it without a SetFocus.
      EXPECT_EQ(d.FocusedControl(), &d.m_Value());
      fw::testing::Type(d, c.typed);
      fw::testing::Click(d.PB_OK1());
    });
    EXPECT_EQ(dialog->DoModal(""), c.answer);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->IsClosed()) << "hidden for GetValue";
    EXPECT_EQ(dialog->GetValue(), c.typed);
    // DoModal only hides this dialog, so the caller has to close it after reading the value.
    dialog->Close();
  }
}

TEST_F(ManufDialog, TheWindowIsTheDesignedOne) {
  auto dialog = fw::NewWindow<::ManufDialog>();
  EXPECT_EQ(dialog->Title(), "Manufacturer");
  EXPECT_EQ(dialog->Width(), 350);
  EXPECT_EQ(dialog->Height(), 175);
  EXPECT_EQ(dialog->lblManuf().Text(), "Enter other display Manufacturer");
  EXPECT_EQ(dialog->PB_OK1().Left(), 242);
  EXPECT_EQ(dialog->PB_Cancel1().Left(), 142);
  EXPECT_FALSE(dialog->PB_OK1().Default() || dialog->PB_Cancel1().Cancel());
  dialog->Close();
}

TEST_F(ManufDialog, CancelKeysAndPasteLeaveTheDialogAsTheUserExpects) {
  std::string name = "before";
  WhenShown<::ManufDialog>([this](::ManufDialog& d) {
    EXPECT_EQ(d.m_Value().Text(), "before");
    for (const char* key : {"\r", "\x03", "\x1b"}) {
      fw::testing::PressKey(d, key);
      fw::testing::ProcessEvents();
      EXPECT_TRUE(d.Visible()) << int(key[0]);
    }
    // The field is emptied first, so what it holds afterwards comes from the paste alone.
    d.m_Value().SetText("");
    services_->SetClipboardText("a\nb");
    // Control is held only around the key press, so that later keys are not taken as shortcuts.
    services_->modifiers.control = true;
    fw::testing::PressKey(d, "v", true);
    services_->modifiers.control = false;
    // The line break is dropped and no space takes its place.
    EXPECT_EQ(d.m_Value().Text(), "ab");
    fw::testing::Click(d.PB_Cancel1());
  });
  EXPECT_EQ(::ManufDialog::Ask(name), 2);
  EXPECT_EQ(name, "before") << "Cancel uses no name";
}

TEST_F(ManufDialog, TenUsesLeaveNoWindow) {
  const int before = OpenWindows();
  for (int i = 0; i < 10; ++i) {
    std::string name;
    // `i` is copied and gives each use its own name, "Maker 0" to "Maker 9", so text left over
    // from an earlier use would be noticed.
    WhenShown<::ManufDialog>([i](::ManufDialog& d) {
      fw::testing::Type(d, "Maker " + std::to_string(i));
      fw::testing::Click(d.PB_OK1());
    });
    ASSERT_EQ(::ManufDialog::Ask(name), 1);
    EXPECT_EQ(name, "Maker " + std::to_string(i));
  }
  EXPECT_EQ(OpenWindows(), before);
}

}  // namespace
