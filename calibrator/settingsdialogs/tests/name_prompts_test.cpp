// The profile-name and display-name prompts: their answers and the text
// handed back, the record the rename command writes, a blank new name, the
// keys that close nothing, pasting, and the profile-name hook the
// calibration library asks through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "displayinfo/DisplayInfo.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/RB_Access.h"
#include "plugin/plugin.h"
#include "prefs/Utils.h"
#include "settingsdialogs/ProfileName.h"
#include "settingsdialogs/RenameDisplay.h"
#include "shell_env.h"

namespace {

// Binary mode keeps the bytes unchanged, so two reads can be compared exactly. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class NamePrompts : public shell_test::ShellTest {
 protected:
  void TearDown() override {
    // One test installs the profile-name prompt through the start-up. Removing it here keeps it
    // from reaching a later test that expects no prompt.
    RB_Access::SetProfileNameDialog(nullptr);
    ShellTest::TearDown();
  }
  // The current display's record, written with the user name "Studio".
  std::string RecordFile() {
    // The name is set in the record before the record is written to disk. The file is then found
    // by its content, since its name is not known here.
    DisplayInfo::AppendRecord(Globals::gGamma);
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Studio");
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
    const std::string folder = DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (ReadAll(entry.path().string()).find("<DisplayNameUser>Studio</DisplayNameUser>") != std::string::npos)
        return entry.path().string();
    ADD_FAILURE() << "no record names Studio";
    return {};
  }
  // Answers the next rename prompt: types `typed` over the field, OK or Cancel.
  static void AnswerRename(const std::string& typed, bool ok, std::string* oldName = nullptr) {
    // The step runs after this function has returned, so `typed` and `ok` are captured by copy.
    // `oldName` is copied only as a pointer, so the caller's string must live until the prompt has
    // been answered.
    fw::testing::QueueModalStep([=](fw::Window& w) {
      // The cast to a reference throws if some other window came up.
      auto& prompt = dynamic_cast<RenameDisplay&>(w);
      if (oldName) *oldName = prompt.m_OldName().Text();
      EXPECT_EQ(prompt.FocusedControl(), &prompt.m_NewName());
      prompt.m_NewName().SetText(typed);
      fw::testing::Click(ok ? prompt.m_OK() : prompt.m_Cancel());
    });
  }
};

TEST_F(NamePrompts, RenameStoresTheNewNameInTheRecord) {
  const std::string file = RecordFile();
  std::string shown;
  // The answer has to be queued first, as the menu command does not return until the prompt is
  // gone.
  AnswerRename("Studio Left", true, &shown);
  app_.DoMenuItemRenameDisplay();
  EXPECT_EQ(shown, "Studio");
  EXPECT_NE(ReadAll(file).find("<DisplayNameUser>Studio Left</DisplayNameUser>"), std::string::npos);
}

TEST_F(NamePrompts, CancelAndBlankNamesLeaveTheRecordAsItWas) {
  const std::string file = RecordFile();
  const std::string bytes = ReadAll(file);
  // A name made only of spaces or tabs counts as blank. Pressing OK on it must do the same as
  // Cancel on "Edited".
  const struct {
    const char* typed;
    bool ok;
  } cases[] = {{"Edited", false}, {"", true}, {"  ", true}, {"\t ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    std::string name = "Studio";
    AnswerRename(c.typed, c.ok);
    // The answer is 2 even where OK was pressed, because a blank name is no new name.
    EXPECT_EQ(RenameDisplay::DoModal(name), 2);
    EXPECT_EQ(name, c.typed) << "the text comes back after either button";
    // A queued step answers one modal window, so the menu command needs a second one after the
    // direct call.
    AnswerRename(c.typed, c.ok);
    app_.DoMenuItemRenameDisplay();
    // Comparing the whole file also catches a change outside the name, while the next check covers
    // the value held in memory.
    EXPECT_EQ(ReadAll(file), bytes);
    EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", ""), "Studio");
  }
}

TEST_F(NamePrompts, TheWindowsAreTheDesignedOnes) {
  const std::string title = Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion();
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<RenameDisplay&>(w);
    EXPECT_EQ(p.Title(), title);
    EXPECT_EQ(p.Width(), 500);
    EXPECT_EQ(p.Height(), 240);
    EXPECT_EQ(p.ScreenTitle().Text(), "Rename...");
    EXPECT_EQ(p.m_Title1().Text(), "Old Name:");
    EXPECT_EQ(p.m_Title2().Text(), "New Name:");
    EXPECT_EQ(p.m_OldName().Text(), "Studio");
    // The new-name field opens with the old name in it, ready to be edited.
    EXPECT_EQ(p.m_NewName().Text(), "Studio");
    Grab(p, "classic-rename");
    fw::testing::Click(p.m_OK());
  });
  std::string name = "Studio";
  // OK on the unchanged name still answers 1, so it is not treated like a blank one.
  EXPECT_EQ(RenameDisplay::DoModal(name), 1);
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<ProfileName&>(w);
    EXPECT_EQ(p.Title(), title);
    EXPECT_EQ(p.Width(), 500);
    EXPECT_EQ(p.Height(), 240);
    EXPECT_EQ(p.m_Message().Text(), "Specify Profile Name");
    EXPECT_EQ(p.m_Name().Text(), "Proposal");
    Grab(p, "classic-profile-name");
    fw::testing::Click(p.m_OK());
  });
  name = "Proposal";
  EXPECT_EQ(ProfileName::DoModal(name), 1);
}

TEST_F(NamePrompts, KeysCloseNothingAndPastedLinesBecomeOne) {
  // Both prompts go through the same check, which gets the window, its text field and its Cancel
  // button.
  const auto check = [this](fw::Window& w, CopyPasteTextField& field, fw::PushButton& cancel) {
    for (const char* key : {"\r", "\x03", "\x1b"}) {
      fw::testing::PressKey(w, key);
      fw::testing::ProcessEvents();
      EXPECT_TRUE(w.Visible()) << int(key[0]);
    }
    field.SetFocus();
    field.SetText("");
    // The literal is split before "c" because a hex escape takes every hex digit that follows, and
    // "\x01c" would be a single character. Line feed, carriage return and the control character
    // are all dropped from the paste, which leaves "abc".
    services_->SetClipboardText("a\nb\r\x01" "c");
    services_->modifiers.control = true;
    fw::testing::PressKey(w, "v", true);
    services_->modifiers.control = false;
    EXPECT_EQ(field.Text(), "abc");
    fw::testing::Click(cancel);
  };
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<RenameDisplay&>(w);
    check(p, p.m_NewName(), p.m_Cancel());
  });
  std::string name = "Studio";
  EXPECT_EQ(RenameDisplay::DoModal(name), 2);
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<ProfileName&>(w);
    p.m_Name().SetFocus();
    check(p, p.m_Name(), p.m_Cancel());
  });
  EXPECT_EQ(ProfileName::DoModal(name), 2);
  // Cancel answers 2 but still hands back the field's text, so `name` holds the pasted line.
  EXPECT_EQ(name, "abc");
}

TEST_F(NamePrompts, AUsersCloseAnswersAsCancel) {
  // Each row pairs a prompt's DoModal with a function that finds its text field. The lambdas
  // capture nothing and so convert to plain function pointers.
  const struct {
    const char* name;
    int64_t (*doModal)(std::string&);
    CopyPasteTextField& (*field)(fw::Window&);
  } cases[] = {
      {"RenameDisplay", &RenameDisplay::DoModal,
       [](fw::Window& w) -> CopyPasteTextField& { return dynamic_cast<RenameDisplay&>(w).m_NewName(); }},
      {"ProfileName", &ProfileName::DoModal,
       [](fw::Window& w) -> CopyPasteTextField& { return dynamic_cast<ProfileName&>(w).m_Name(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::testing::QueueModalStep([&c](fw::Window& w) {
      EXPECT_EQ(c.field(w).Text(), "Studio");
      c.field(w).SetText("Edited");
      fw::testing::CloseAsUser(w);
      // The prompt is hidden as soon as the user's close has been handled, still inside the step.
      EXPECT_FALSE(w.Visible());
    });
    std::string name = "Studio";
    EXPECT_EQ(c.doModal(name), 2);
    EXPECT_EQ(name, "Edited") << "the text comes back as after Cancel";
    // No step may be left over, or it would answer the next modal window instead.
    EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  }
}

// The library's question through the callback object, as the calibration
// library asks it.
std::pair<long, std::string> AskProfileName(const std::string& proposal) {
  // The string is passed by address, so the callee can put another one in its place. The text is
  // copied out first, and then whichever string the pointer holds is released.
  plugin::String* name = plugin::NewString(proposal);
  // The start value differs from 0, 1 and 2, the results the test below expects, so a call that
  // wrote no result would be noticed.
  long result = -1;
  plugin::CallMethod<long, plugin::String**>(Globals::gRBA.get(), RB_Access::kProfileName, &result, &name);
  std::string text = plugin::ToStdString(name);
  plugin::ReleaseString(name);
  return {result, text};
}

TEST_F(NamePrompts, TheStartUpHandsTheLibraryTheProfileNamePrompt) {
  // Without an installed prompt the library gets 0, which differs from both OK (1) and Cancel (2).
  EXPECT_EQ(AskProfileName("Proposal").first, 0) << "no prompt before the start-up";
  ASSERT_TRUE(app_.Startup_GlobalsConstructor());
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& p = dynamic_cast<ProfileName&>(w);
    EXPECT_EQ(p.m_Name().Text(), "Proposal");
    p.m_Name().SetText("Studio 2026");
    fw::testing::Click(p.m_OK());
  });
  EXPECT_EQ(AskProfileName("Proposal"), std::make_pair(1L, std::string("Studio 2026")));
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& p = dynamic_cast<ProfileName&>(w);
    p.m_Name().SetText("");
    fw::testing::Click(p.m_Cancel());
  });
  EXPECT_EQ(AskProfileName("Proposal").first, 2);
}

}  // namespace
