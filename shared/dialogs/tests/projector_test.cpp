// The projector-calibration instructions: layout, texts and colours as
// drawn, and only OK closing them.
#include "dialogs/ProjectorCalibrationInstructions.h"

#include <gtest/gtest.h>

#include "globals/ClassicColours.h"
#include "dialogs/ShellPictures.h"
#include "dialogs_test/dialog_env.h"
#include "fw/ui_testing.h"

namespace {

using dialogs_test::DialogTest;

class ProjectorTest : public DialogTest {};

// Checks the window as built first and shows it only at the end for the pixel checks, since the
// bounds, texts and roles can be read without a modal loop.
TEST_F(ProjectorTest, LayoutTextsAndColours) {
  auto window = fw::NewWindow<ProjectorCalibrationInstructions>("Place the Tavrel on the display as shown");
  EXPECT_EQ(window->Title(), "Place the Tavrel on the display as shown");
  EXPECT_EQ(window->Width(), 842);
  EXPECT_EQ(window->Height(), 498);
  EXPECT_FALSE(window->HasCloseButton());
  EXPECT_FALSE(window->Resizable());
  EXPECT_FALSE(window->HasBackgroundColor());
  EXPECT_EQ(window->Kind(), fw::WindowKind::MovableModal);

  struct Geometry {
    fw::Control* control;
    fw::Rect bounds;
  };
  // m_Message starts at 518, below the window's height of 498, and is hidden as well; it only
  // carries the title text. OK ends at 721 + 88 = 809 and 456 + 22 = 478, inside the window's 842
  // × 498.
  for (const Geometry& g : {Geometry{&window->Canvas1, {21, 23, 64, 64}}, Geometry{&window->Canvas2, {97, 23, 500, 450}},
                            Geometry{&window->Message, {153, 214, 388, 50}},
                            Geometry{&window->m_Message1, {567, 53, 219, 391}},
                            Geometry{&window->m_Message, {149, 518, 247, 16}},
                            Geometry{&window->m_OK, {721, 456, 88, 22}}}) {
    EXPECT_EQ(g.control->Bounds(), g.bounds) << g.control->Name();
  }
  EXPECT_EQ(window->Message.Text(), "Place Tavrel here");
  // The first 40 characters end in the middle of a word, so only the beginning of the text is
  // fixed here.
  EXPECT_EQ(window->m_Message1.Text().substr(0, 40), "Please use the tripod socket of the Tavr");
  EXPECT_NE(window->m_Message1.Text().find("30 centimeters / 12 inches.\n\nAs soon as you're ready"), std::string::npos);
  EXPECT_EQ(window->m_Message.Text(), window->Title());
  EXPECT_FALSE(window->m_Message.Visible());
  for (fw::Label* label : {&window->Message, &window->m_Message1, &window->m_Message}) {
    EXPECT_EQ(label->TextColor(), ClassicColours::kText) << label->Name();
  }
  // With neither role, no key is tied to the button, which is what the next test relies on when it
  // presses Return, Enter and Escape.
  EXPECT_FALSE(window->m_OK.Default());
  EXPECT_FALSE(window->m_OK.Cancel());
  EXPECT_TRUE(window->m_OK.LockRight() && window->m_OK.LockBottom());
  EXPECT_TRUE(window->Canvas1.Backdrop().SameObject(TavrelXIcon()));
  EXPECT_TRUE(window->Canvas2.Backdrop().SameObject(ProjectorPlaceSensor()));

  fw::testing::QueueModalStep([&](fw::Window& w) {
    fw::testing::ProcessEvents();
    Grab(w, "ProjectorCalibrationInstructions");
    EXPECT_EQ(fw::testing::PixelAt(w, 4, 4), ClassicColours::kBack);
    // Right of the instructions, which end at 567 + 219 = 786, so nothing but background is
    // expected.
    EXPECT_EQ(fw::testing::PixelAt(w, 820, 200), ClassicColours::kBack);
    EXPECT_NE(fw::testing::PixelAt(w, 97 + 250, 23 + 100), ClassicColours::kBack);  // the illustration
    EXPECT_NE(fw::testing::PixelAt(w, 21 + 32, 23 + 32), ClassicColours::kBack);    // the icon
    // Hiding the window ends the modal loop without going through OK. The window is then still
    // open and is closed explicitly after ShowModal.
    w.Hide();
  });
  window->ShowModal();
  window->Close();
}

TEST_F(ProjectorTest, ReturnEnterAndEscapeLeaveItOpenOnlyOKClosesIt) {
  auto window = fw::NewWindow<ProjectorCalibrationInstructions>("Place the Tavrel on the display as shown");
  bool openAfterKeys = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& p = dynamic_cast<ProjectorCalibrationInstructions&>(w);
    fw::testing::ProcessEvents();
    for (const char* key : {"\r", "\x03", "\x1b"}) fw::testing::PressKey(p, key);
    fw::testing::ProcessEvents();
    // Recorded after the key events have been processed and before the click, because afterwards
    // the window is closed in either case.
    openAfterKeys = p.Visible() && !p.IsClosed();
    fw::testing::Click(p.m_OK);
  });
  window->ShowModal();
  EXPECT_TRUE(openAfterKeys);
  EXPECT_TRUE(window->IsClosed());
}

}  // namespace
