#include <gtest/gtest.h>

#include <algorithm>

#include "fw/files.h"
#include "fw/services.h"
#include "temp_dir.h"

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { scripted = fw::ScriptedServices::Install(); }
  void TearDown() override { fw::ScriptedServices::Uninstall(); }
  std::shared_ptr<fw::ScriptedServices> scripted;
};

// The default and cancel buttons are indexes into the button list, and so is the answer
// ShowMessageBox returns: 0 is Save, 2 is Cancel.
fw::MessageBoxRequest Ask() {
  fw::MessageBoxRequest r;
  r.message = "Save the profile?";
  r.buttons = {"Save", "Don't Save", "Cancel"};
  r.defaultButton = 0;
  r.cancelButton = 2;
  return r;
}

TEST_F(ServicesTest, MessageBoxesTakeQueuedAnswersInOrderThenTheDefault) {
  // An answer can be queued by button title or by index. Each box uses up one, even one that fits
  // no button, which is why nothing is pending at the end.
  scripted->QueueAnswer("Cancel");
  scripted->QueueAnswer(1);
  scripted->QueueAnswer("No Such Button");
  EXPECT_EQ(fw::ShowMessageBox(Ask()), 2);
  EXPECT_EQ(fw::ShowMessageBox(Ask()), 1);
  EXPECT_EQ(fw::ShowMessageBox(Ask()), 0);  // an answer that fits no button: the default, noted
  EXPECT_EQ(fw::ShowMessageBox(Ask()), 0);  // nothing queued: the default
  fw::MsgBox("Done.");
  const auto& t = scripted->Transcript();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].kind, "message");
  EXPECT_EQ(t[0].text, "Save the profile?");
  EXPECT_EQ(t[0].details.back(), "answer: Cancel (scripted)");
  EXPECT_NE(t[2].details.back().find("did not match"), std::string::npos);
  EXPECT_EQ(t[3].details.back(), "answer: Save (default)");
  EXPECT_EQ(t[4].details, (std::vector<std::string>{"buttons: OK", "answer: OK (default)"}));
  EXPECT_EQ(scripted->PendingAnswers(), 0u);
}

TEST_F(ServicesTest, EverythingShownPlayedOrOpenedIsInTheTranscript) {
  TempDir dir;
  // Set before the first call, so that the file receives all eight entries.
  scripted->SetTranscriptFile(dir.File("transcript.jsonl"));
  fw::Beep();
  fw::Sounds().PlaySound("click");
  fw::Sounds().Speak("Load had to wait", false);
  fw::Workspace().OpenURL("https://example.invalid/help");
  fw::Workspace().Launch("/opt/tavrel/TavrelUtility", {"a b", "; rm -rf /"});
  fw::FolderItem(dir.Path()).Reveal();
  uint64_t id = fw::Workspace().BeginKeepAwake("calibrating");
  fw::Workspace().EndKeepAwake(id);
  std::vector<std::string> kinds;
  for (const auto& e : scripted->Transcript()) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"beep", "sound", "speech", "url", "launch", "reveal", "keep-awake",
                                             "keep-awake-end"}));
  // The arguments stay separate and unaltered: the space does not split the first, and the shell
  // characters in the second are plain text.
  EXPECT_EQ(scripted->Transcript()[4].details, (std::vector<std::string>{"a b", "; rm -rf /"}));
  // A file that cannot be read becomes an empty string, so the checks below fail instead of the
  // test reading an empty optional.
  auto lines = fw::ReadFile(dir.File("transcript.jsonl")).value_or("");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 8);
  EXPECT_NE(lines.find(R"("kind":"speech","text":"Load had to wait")"), std::string::npos);
}

TEST_F(ServicesTest, AnAddressNoBrowserOpensIsGivenToTheUserInAMessageBox) {
  EXPECT_TRUE(fw::Workspace().OpenURL("https://example.invalid/help"));
  ASSERT_EQ(scripted->Transcript().size(), 1u);  // opened: nothing is shown
  // Starts the count afresh, so the indexes below refer to the failed attempt alone.
  scripted->ClearTranscript();
  scripted->urlOpens = false;
  EXPECT_FALSE(fw::Workspace().OpenURL("https://example.invalid/guide"));
  const auto& t = scripted->Transcript();
  // The failed attempt is recorded too, ahead of the message box that reports it.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].kind, "url");
  EXPECT_EQ(t[1].kind, "message");
  EXPECT_EQ(t[1].text, "No web browser could be opened.");
  EXPECT_EQ(t[1].details.front(), "explanation: The address is:\nhttps://example.invalid/guide");
}

TEST_F(ServicesTest, InputStateAndSettingsComeFromTheScript) {
  scripted->modifiers.shift = true;
  scripted->keysDown = {0x3B};
  scripted->reduceMotion = true;
  // Unlike the states above, the clipboard is written through the framework's own call and read
  // back the same way.
  fw::InputState().SetClipboardText("x=1");
  EXPECT_TRUE(fw::InputState().CurrentModifiers().shift);
  EXPECT_FALSE(fw::InputState().CurrentModifiers().control);
  EXPECT_TRUE(fw::InputState().IsKeyDown(0x3B));
  EXPECT_FALSE(fw::InputState().IsKeyDown(0x38));
  EXPECT_TRUE(fw::InputState().ReduceMotion());
  EXPECT_FALSE(fw::InputState().ReduceTransparency());
  EXPECT_EQ(fw::InputState().ClipboardText(), "x=1");
}

}  // namespace
