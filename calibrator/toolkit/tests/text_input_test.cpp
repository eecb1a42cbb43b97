// The single-line text input through Qt's key, mouse and focus path: what
// each key does and raises, the clipboard keys on the scripted clipboard,
// LockUpdate, focus by Tab and the deferred focus at activation, the
// field's placement and what the opening sets, the masks, the frame's look.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls_env.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "toolkit/text_input.h"

namespace TavrelUI {
namespace {

using toolkit_env::Hex;

constexpr fw::Rect kInput{40, 40, 220, 38};

// A form with the input first and a plain field after it; Return and Escape
// that reach the window press its default or cancel button.
class FormWindow : public OmbrixWindow {
 public:
  FormWindow() {
    input = &Add<OmbrixTextInputSingleLine>("name", kInput.left, kInput.top, kInput.width, kInput.height);
    input->onEnterKeyPressed = [this] { log.push_back("enter"); };
    input->onEscapeKeyPressed = [this] { log.push_back("escape"); };
    input->onKeyPressed = [this](const std::string& key) { log.push_back("key " + key); };
    input->onTextChanged = [this] { log.push_back("changed " + input->Text()); };
    input->onFocusReceived = [this] { log.push_back("focus " + input->Field().SelectedText()); };
    input->onFocusLost = [this] { log.push_back("focus lost"); };
    input->onOpening = [this] { log.push_back("opening"); };
    other = &Add<fw::TextField>("other", 40, 120, 120, 24);
    auto& ok = Add<fw::PushButton>("ok", 300, 300, 80, 24);
    ok.SetDefault(true);
    ok.onAction = [this] { log.push_back("default"); };
    auto& cancel = Add<fw::PushButton>("cancel", 400, 300, 80, 24);
    cancel.SetCancel(true);
    cancel.onAction = [this] { log.push_back("cancel"); };
  }
  OmbrixTextInputSingleLine* input;
  fw::TextField* other;
  std::vector<std::string> log;
};

class TextInputTest : public controls_env::ControlsTest {
 public:
  std::shared_ptr<OmbrixWindow> MakeWindow() override { return fw::NewWindow<FormWindow>(); }
  FormWindow& form() const { return static_cast<FormWindow&>(*window); }
  OmbrixTextInputSingleLine& input() const { return *form().input; }
  fw::ScriptedServices& Services() const { return *services; }
  void Begin() {
    Show();
    RunFor(20);  // the deferred focus of the activation
    form().log.clear();
  }
  void Key(const std::string& key, bool command = false) {
    services->modifiers.control = command;
    fw::testing::PressKey(*window, key, command);
    services->modifiers.control = false;
  }
};

struct KeyCase {
  const char* name;
  std::string key;
  bool command;
  std::vector<std::string> log;
  std::string text;       // afterwards
  std::string clipboard;  // afterwards
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TextInputKeys : public TextInputTest, public ::testing::WithParamInterface<KeyCase> {};

// "Studio" in the field, all of it selected, "Desk" on the clipboard.
TEST_P(TextInputKeys, ActAsTheirRuleSays) {
  input().SetLockUpdate(true);
  input().SetText("Studio");
  input().SetLockUpdate(false);
  Begin();
  Services().SetClipboardText("Desk");
  input().Field().SetFocus();
  input().SelectAll();
  form().log.clear();
  Key(GetParam().key, GetParam().command);
  EXPECT_EQ(form().log, GetParam().log);
  EXPECT_EQ(input().Text(), GetParam().text);
  EXPECT_EQ(Services().ClipboardText(), GetParam().clipboard);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextInputKeys,
    ::testing::Values(
        // Neither reaches the field nor the window's buttons.
        KeyCase{"Return", "\r", false, {"enter"}, "Studio", "Desk"},
        KeyCase{"Escape", "\x1b", false, {"escape"}, "Studio", "Desk"},
        KeyCase{"CommandA", "a", true, {}, "Studio", "Desk"},
        KeyCase{"CommandC", "c", true, {}, "Studio", "Studio"},
        KeyCase{"CommandX", "x", true, {"changed "}, "", "Studio"},
        KeyCase{"CommandV", "v", true, {"changed Desk"}, "Desk", "Desk"},
        KeyCase{"CommandWithAnotherLetter", "q", true, {"key q"}, "Studio", "Desk"},
        // KeyPressed first, then the field types it over the selection.
        KeyCase{"APlainLetter", "k", false, {"key k", "changed k"}, "k", "Desk"},
        // Keypad Enter is another key: the field's window presses its default button.
        KeyCase{"KeypadEnter", "\x03", false, {"key \x03", "default"}, "Studio", "Desk"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextInputTest, CommandAKeepsTheWholeTextSelected) {
  input().SetText("Studio");
  Begin();
  input().Field().SetFocus();
  fw::testing::PressKey(*window, "\x1c");  // the cursor moves, the selection goes
  EXPECT_EQ(input().Field().SelectedText(), "");
  Key("a", true);
  EXPECT_EQ(input().Field().SelectedText(), "Studio");
}

TEST_F(TextInputTest, LockUpdateSilencesTextChanged) {
  Begin();
  input().SetLockUpdate(true);
  input().SetText("quiet");
  input().SetLockUpdate(false);
  input().SetText("loud");
  EXPECT_EQ(form().log, std::vector<std::string>{"changed loud"});
}

TEST_F(TextInputTest, FocusByTabSelectsEverythingFirst) {
  input().SetText("2.2");
  Begin();
  form().other->SetFocus();
  form().log.clear();
  // On from the plain field, past the buttons, to the input's field.
  for (int i = 0; i < 5 && !input().Field().HasFocus(); ++i) fw::testing::PressKey(*window, "\t");
  ASSERT_TRUE(input().Field().HasFocus());
  EXPECT_EQ(form().log, std::vector<std::string>{"focus 2.2"});
  form().other->SetFocus();
  EXPECT_EQ(form().log, (std::vector<std::string>{"focus 2.2", "focus lost"}));
}

TEST_F(TextInputTest, AClickOnTheFrameGivesTheFieldTheFocus) {
  Begin();
  form().other->SetFocus();
  fw::testing::Click(input(), 3, 3);  // the frame, outside the field
  EXPECT_TRUE(input().Field().HasFocus());
}

// Two inputs in one window: each schedules the focus when the window becomes
// active; the one scheduled last keeps it.
class TwoInputs : public OmbrixWindow {
 public:
  TwoInputs() {
    first = &Add<OmbrixTextInputSingleLine>("first", 40, 40, 200, 38);
    second = &Add<OmbrixTextInputSingleLine>("second", 40, 100, 200, 38);
  }
  OmbrixTextInputSingleLine* first;
  OmbrixTextInputSingleLine* second;
};

TEST_F(TextInputTest, TheFieldTakesTheFocusTenMillisecondsAfterTheWindowBecameActive) {
  window->Hide();
  auto two = fw::NewWindow<TwoInputs>();
  two->SetBounds(fw::Rect{0, 0, 300, 200});
  toolkit_env::ShowAndSettle(*two);
  ASSERT_TRUE(two->Active());
  RunFor(9);
  EXPECT_FALSE(two->second->Field().HasFocus());
  RunFor(2);
  EXPECT_TRUE(two->second->Field().HasFocus());
  EXPECT_EQ(two->FocusedControl(), &two->second->Field());
}

TEST_F(TextInputTest, TheFieldIsTheInputsNamesakeInItsWindowAndOpeningComesLast) {
  Begin();
  EXPECT_EQ(window->FindControl("name_input"), &input().Field());
  EXPECT_EQ(input().Field().Parent(), &input());
  auto fresh = fw::NewWindow<FormWindow>();
  EXPECT_EQ(fresh->log, std::vector<std::string>{"opening"});
}

struct PaddingCase {
  int padding;
  fw::Rect field;
};
void PrintTo(const PaddingCase& c, std::ostream* os) { *os << "padding " << c.padding; }

class TextInputPadding : public TextInputTest, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(TextInputPadding, PlacesTheFieldInsideTheFrame) {
  Begin();
  input().SetFieldPadding(GetParam().padding);
  EXPECT_EQ(input().Field().Bounds(), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextInputPadding,
    ::testing::Values(PaddingCase{-1, {50, 50, 200, 18}}, PaddingCase{0, {40, 40, 220, 38}},
                      PaddingCase{8, {48, 48, 204, 22}},
                      // No room left: one point each way, never negative.
                      PaddingCase{19, {59, 59, 182, 1}}, PaddingCase{200, {240, 240, 1, 1}}));

TEST_F(TextInputTest, AResizedInputLeavesTheFieldWhereItWasUntilThePaddingIsSet) {
  Begin();
  input().SetBounds(fw::Rect{40, 40, 300, 60});
  EXPECT_EQ(input().Field().Bounds(), (fw::Rect{50, 50, 200, 18}));
  input().SetFieldPadding(-1);
  EXPECT_EQ(input().Field().Bounds(), (fw::Rect{50, 50, 280, 40}));
}

// What the layout hands the field before the opening gives way to the
// opening's settings; what comes afterwards stays.
class PresetWindow : public OmbrixWindow {
 public:
  explicit PresetWindow(bool disabled) {
    input = &Add<OmbrixTextInputSingleLine>("preset", 40, 40, 200, 38);
    input->SetTextSize(20);
    input->Field().SetTextColor(fw::ColorFromHex(0xFF0000));
    input->SetText("0.0");
    input->SetValidationMask("9.9");
    if (disabled) input->SetEnabled(false);
  }
  OmbrixTextInputSingleLine* input;
};

TEST_F(TextInputTest, TheOpeningOverwritesFontSizeAndTextColourButKeepsTextAndMask) {
  auto preset = fw::NewWindow<PresetWindow>(false);
  EXPECT_EQ(preset->input->TextSize(), 14);
  EXPECT_EQ(Hex(preset->input->TextColor()), "#010101");
  EXPECT_EQ(preset->input->Text(), "0.0");
  EXPECT_EQ(preset->input->ValidationMask(), "9.9");
  EXPECT_EQ(preset->input->Field().FontName(), "Helvetica");
  EXPECT_FALSE(preset->input->Field().AllowFocusRing());
  preset->input->SetTextSize(12);
  EXPECT_EQ(preset->input->TextSize(), 12);
  preset->input->SetTextSize(-1);
  EXPECT_EQ(preset->input->TextSize(), 14);
}

TEST_F(TextInputTest, BeforeItOpensItsTextSizeIs14AndMinusOneStillMeans14) {
  OmbrixTextInputSingleLine input;
  EXPECT_EQ(input.TextSize(), 14);
  input.SetTextSize(20);
  EXPECT_EQ(input.TextSize(), 20);
  input.SetTextSize(-1);
  EXPECT_EQ(input.TextSize(), 14);
}

TEST_F(TextInputTest, OpenedDisabledItShowsItsGreys) {
  window->Hide();
  auto preset = fw::NewWindow<PresetWindow>(true);
  preset->SetBounds(fw::Rect{0, 0, 300, 200});
  toolkit_env::ShowAndSettle(*preset);
  EXPECT_EQ(Hex(preset->input->TextColor()), "#53565A");
  fw::Picture picture = preset->BitmapForCaching(300, 200);
  preset->DrawInto(picture.GetGraphics(), 0, 0);
  EXPECT_EQ(Hex(picture.Pixel(40 + 3, 40 + 3)), "#C8C9C7");
  EXPECT_EQ(Hex(picture.Pixel(40, 60)), "#53565A");
  // Enabled later: the frame follows at its next paint, the text colour stays.
  preset->input->SetEnabled(true);
  preset->input->Refresh();
  preset->DrawInto(picture.GetGraphics(), 0, 0);
  EXPECT_EQ(Hex(picture.Pixel(40 + 3, 40 + 3)), "#FEFEFE");
  EXPECT_EQ(Hex(picture.Pixel(40, 60)), "#97999B");
  EXPECT_EQ(Hex(preset->input->TextColor()), "#53565A");
}

TEST_F(TextInputTest, CustomColoursTakeTheStoredTextColourWhenSwitchedOn) {
  Begin();
  input().SetTextColor(fw::ColorFromHex(0x2060D0));
  EXPECT_EQ(Hex(input().TextColor()), "#010101");  // off: the field keeps its colour
  input().SetBackgroundColor(fw::ColorFromHex(0xFBB058));
  EXPECT_EQ(Hex(At(kInput.left + 3, kInput.top + 3)), "#FEFEFE");
  input().SetUseCustomColors(true);
  EXPECT_EQ(Hex(input().TextColor()), "#2060D0");
  EXPECT_EQ(Hex(At(kInput.left + 3, kInput.top + 3)), "#FBB058");
  input().SetTextColor(fw::ColorFromHex(0x000000));
  EXPECT_EQ(Hex(input().TextColor()), "#010101");
  input().SetUseCustomColors(false);
  EXPECT_EQ(Hex(At(kInput.left + 3, kInput.top + 3)), "#FEFEFE");
  EXPECT_EQ(Hex(At(kInput.left, kInput.top + 20)), "#97999B");
}

struct MaskCase {
  const char* mask;
  const char* typed;
  const char* text;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.mask; }

class TextInputMasks : public TextInputTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(TextInputMasks, RefuseALetter) {
  input().SetValidationMask(GetParam().mask);
  Begin();
  input().Field().SetFocus();
  fw::testing::Type(*window, GetParam().typed);
  EXPECT_EQ(input().Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Callers, TextInputMasks,
                         ::testing::Values(MaskCase{"9.9", "a2b4", "2.4"}, MaskCase{"9999", "1x25", "125"},
                                           MaskCase{"99999", "6500K", "6500"}));

TEST_F(TextInputTest, FormattedTextFollowsTheFormat) {
  input().SetFormat("0.00");
  input().SetText("2.2");
  EXPECT_EQ(input().Format(), "0.00");
  EXPECT_EQ(input().FormattedText(), "2.20");
}

}  // namespace
}  // namespace TavrelUI
