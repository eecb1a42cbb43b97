// The styled text: which runs are links, the page it shows for a text, and
// a link under the mouse and clicked, through the window system's event path.
#include "classiccontrols/StyledStaticText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/services.h"
#include "fw/ui_testing.h"
#include "fw/window.h"

namespace {

// A text with the links expected in it, in order of appearance; an empty list says that nothing in
// the text counts as a link.
struct LinkCase {
  std::string text;
  std::vector<std::string> links;
};

// Cuts the runs out of the text by start and length, so the cases compare the link strings
// themselves, in order, instead of offsets. A run one character too long or too short shows up as
// a different string.
std::vector<std::string> Links(const std::string& text) {
  std::vector<std::string> found;
  for (const auto& run : StyledStaticText::FindLinks(text)) found.push_back(text.substr(run.start, run.length));
  return found;
}

TEST(StyledStaticText, FindsWebFileAndMailAddressesUpToTheNextWhiteSpace) {
  const LinkCase cases[] = {
      {"See https://a.example/x?y=1 now", {"https://a.example/x?y=1"}},
      {"http://a.example\rftp://f.example/p\tftps://g.example", {"http://a.example", "ftp://f.example/p", "ftps://g.example"}},
      {"Write to mailto:help@a.example.", {"mailto:help@a.example."}},
      {"www.a.example and https:/half and mailto: alone", {}},
      {"HTTPS://upper.example and Mailto:Help@a.example", {"HTTPS://upper.example", "Mailto:Help@a.example"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Links(c.text), c.links) << c.text;
}

TEST(StyledStaticText, ALinkOfTensOfThousandsOfCharactersIsOneLink) {
  // An update server's text is outside input: a link as long as the reader
  // lets through is found and shown without running out of stack.
  const std::string url = "https://example.invalid/" + std::string(60000, 'a');
  // The spaces around the address bound the run, so the result must be all 60,024 characters (24
  // before the first a of the tail) in one piece.
  const std::string text = "Get it at " + url + " now";
  EXPECT_EQ(Links(text), std::vector<std::string>{url});
  const std::string page =
      StyledStaticText::Markup(text, fw::RGB(0, 0, 0), fw::RGB(255, 255, 255), fw::RGB(0, 0x80, 0xFF), fw::RGB(0, 0, 0), "");
  // The address holds no character that the page escapes, so it can be looked for in the markup
  // unchanged.
  EXPECT_NE(page.find("<a href=\"" + url + "\""), std::string::npos);
}

TEST(StyledStaticText, ShowsTheTextAsTextWithItsLinksColoured) {
  const std::string page = StyledStaticText::Markup("a <b>&\"\r\nhttps://x.example/?a=1&b=2 end", fw::RGB(0, 0, 0),
                                                    fw::RGB(255, 255, 255), fw::RGB(0, 0x80, 0xFF),
                                                    fw::RGB(0x66, 0xCC, 0xFF), "");
  // The special characters come out as entities and the CR LF pair as a single line feed. The
  // ampersand of the address is escaped too, in the href here and in the visible text checked
  // next.
  EXPECT_NE(page.find("a &lt;b&gt;&amp;&quot;\n<a href=\"https://x.example/?a=1&amp;b=2\""), std::string::npos) << page;
  EXPECT_NE(page.find("underline; color:#0080FF\">https://x.example/?a=1&amp;b=2</a> end"), std::string::npos) << page;
  // The last argument names the link under the mouse. Here it equals the address in the text, so
  // the link takes the fifth argument's colour, and the fourth's must be nowhere in the page.
  const std::string hovered = StyledStaticText::Markup("https://x.example", fw::RGB(0, 0, 0), fw::RGB(255, 255, 255),
                                                       fw::RGB(0, 0x80, 0xFF), fw::RGB(0x66, 0xCC, 0xFF),
                                                       "https://x.example");
  EXPECT_NE(hovered.find("color:#66CCFF"), std::string::npos);
  EXPECT_EQ(hovered.find("color:#0080FF"), std::string::npos);
}

TEST(StyledStaticText, EveryOccurrenceOfAKnownLinkIsShownAsALink) {
  const struct {
    std::string text;
    // The strings to look for. LinkRuns compares them without regard to letter case and does not
    // require the form of an address; an empty one, as in the last case, matches nothing.
    std::vector<std::string> links;
    // The runs expected after overlapping and touching matches are joined. In "abababab." the
    // string "abab" occurs at 0, 2 and 4, which makes one run of 8 characters.
    std::vector<std::string> runs;
  } cases[] = {
      {"https://a.example and again https://a.example.", {"https://a.example", "https://a.example."},
       {"https://a.example", "https://a.example."}},
      {"See HTTPS://A.Example here", {"https://a.example"}, {"HTTPS://A.Example"}},
      {"wordhttps://a.examplex", {"https://a.example"}, {"https://a.example"}},
      {"aaa", {"aa"}, {"aaa"}},  // overlapping occurrences make one run
      {"https://a.example/p", {"https://a.example", "https://a.example/p"}, {"https://a.example/p"}},
      {"no address", {"https://a.example"}, {}},
      // Links inside others, sharing their ends or beginnings, and found
      // after a partial match of a longer one.
      {"xabcdx", {"bc", "abcd"}, {"abcd"}},
      {"abcd", {"abc", "bcd"}, {"abcd"}},
      {"ab cd", {"ab", "b", "d"}, {"ab", "d"}},
      {"aaab", {"aab"}, {"aab"}},
      {"abcabd", {"abd", "abcx"}, {"abd"}},
      {"abababab.", {"abab"}, {"abababab"}},
      {"abcd", {"ab", "cd"}, {"abcd"}},  // touching occurrences make one run
      {"ABab", {"Ab"}, {"ABab"}},
      {"http://a http://ab http://abc", {"http://ab", "", "HTTP://A"}, {"http://a", "http://ab", "http://ab"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> runs;
    for (const auto& run : StyledStaticText::LinkRuns(c.text, c.links)) runs.push_back(c.text.substr(run.start, run.length));
    EXPECT_EQ(runs, c.runs) << c.text;
  }
}

// A window whose text begins with a link. In the control's coordinates the tests use (12, 10) as a
// point on the link and (200, 150) as one inside the control but below the single line of text.
class Holder : public fw::Window {
 public:
  Holder() {
    SetBounds({100, 100, 300, 200});
    text = &Add<StyledStaticText>("text", 10, 10, 280, 180);
    text->SetText("https://a.example/page and more words");
  }
  StyledStaticText* text;
};

TEST(StyledStaticText, ALinkTurnsItsHoverColourUnderTheMouseAndOpensOnAClick) {
  fw::testing::StartApplication();
  // Installed before the window exists, so that an address the control opens lands in the
  // transcript as a "url" entry, which the test can read.
  auto services = fw::ScriptedServices::Install();
  {
    // The inner block drops the test's pointer to the window before the events left over from
    // closing are processed and the application is stopped.
    auto w = fw::NewWindow<Holder>();
    w->Show();
    fw::testing::ProcessEvents();
    EXPECT_FALSE(w->text->HasBorder());
    fw::testing::MouseMoveTo(*w->text, 12, 10);
    EXPECT_EQ(w->text->HoveredLink(), "https://a.example/page");
    fw::testing::MouseMoveTo(*w->text, 200, 150);
    EXPECT_EQ(w->text->HoveredLink(), "");
    // This click off the link must open nothing: the transcript is read after both clicks and may
    // hold the address once.
    fw::testing::Click(*w->text, 200, 150);
    fw::testing::Click(*w->text, 12, 10);
    std::vector<std::string> opened;
    for (const auto& e : services->Transcript())
      if (e.kind == "url") opened.push_back(e.text);
    EXPECT_EQ(opened, std::vector<std::string>{"https://a.example/page"});
    w->Close();
  }
  fw::testing::ProcessEvents();
  fw::ScriptedServices::Uninstall();
  fw::testing::StopApplication();
}

TEST(StyledStaticText, ALinkOpensWhenPressedOnAndReleasedAnywhereInside) {
  fw::testing::StartApplication();
  auto services = fw::ScriptedServices::Install();
  {
    auto w = fw::NewWindow<Holder>();
    w->Show();
    fw::testing::ProcessEvents();
    // The press decides whether a link is meant, and the release merely has to fall inside the
    // control, which is 280 wide: x = 400 is outside it and cancels the opening.
    const struct {
      int pressX, pressY, releaseX, releaseY;
      std::vector<std::string> opened;
    } cases[] = {
        {12, 10, 12, 10, {"https://a.example/page"}},   // on the link
        {12, 10, 200, 150, {"https://a.example/page"}},  // elsewhere inside
        {12, 10, 400, 150, {}},                          // outside the control
        {200, 150, 12, 10, {}},                          // pressed off the link
    };
    for (const auto& c : cases) {
      // The services outlive the single case, so without this an address opened by one case would
      // be counted again in the next.
      services->ClearTranscript();
      fw::testing::MousePress(*w->text, c.pressX, c.pressY);
      fw::testing::MouseMoveTo(*w->text, c.releaseX, c.releaseY);
      fw::testing::MouseRelease(*w->text, c.releaseX, c.releaseY);
      std::vector<std::string> opened;
      for (const auto& e : services->Transcript())
        if (e.kind == "url") opened.push_back(e.text);
      EXPECT_EQ(opened, c.opened) << c.pressX << "," << c.pressY << " to " << c.releaseX << "," << c.releaseY;
    }
    w->Close();
  }
  fw::testing::ProcessEvents();
  fw::ScriptedServices::Uninstall();
  fw::testing::StopApplication();
}

// The pointer: the hand over a link, the arrow elsewhere, the arrow again
// at a press (on the link too) until the next move.
TEST(StyledStaticText, APressMakesThePointerTheArrowUntilItMovesAgain) {
  fw::testing::StartApplication();
  auto services = fw::ScriptedServices::Install();
  {
    auto w = fw::NewWindow<Holder>();
    w->Show();
    fw::testing::ProcessEvents();
    StyledStaticText& text = *w->text;
    fw::testing::MouseMoveTo(text, 12, 10);
    EXPECT_EQ(text.Cursor(), fw::MouseCursor::FingerPointer);
    fw::testing::MousePress(text, 12, 10);
    EXPECT_EQ(text.Cursor(), fw::MouseCursor::Arrow);
    fw::testing::MouseRelease(text, 12, 10);
    // Two pixels further on, still over the link: a real change of position, which brings the hand
    // back after the press.
    fw::testing::MouseMoveTo(text, 14, 10);
    EXPECT_EQ(text.Cursor(), fw::MouseCursor::FingerPointer);
    fw::testing::MouseMoveTo(text, 200, 150);
    EXPECT_EQ(text.Cursor(), fw::MouseCursor::Arrow);
    w->Close();
  }
  fw::testing::ProcessEvents();
  fw::ScriptedServices::Uninstall();
  fw::testing::StopApplication();
}

// The text takes the classic text colour when the control opens, whatever
// colour it had before.
TEST(StyledStaticText, ItOpensInTheClassicTextColour) {
  class GreyTextWindow : public fw::Window {
   public:
    GreyTextWindow() {
      text = &Add<StyledStaticText>("text", 10, 10, 280, 180);
      // Set before the window opens, so opening has a colour to replace.
      text->SetTextColor(fw::RGB(0x9A, 0x9A, 0x9A));
      text->SetText("Plain words");
    }
    StyledStaticText* text;
  };
  fw::testing::StartApplication();
  {
    auto w = fw::NewWindow<GreyTextWindow>();
    // NewWindow alone has opened the control; the colour is already replaced without a call to
    // Show.
    EXPECT_EQ(w->text->TextColor(), fw::RGB(0, 0, 0));
    // The page must carry the new colour as well as the property: a page built from the grey and
    // not renewed would fail here or at the next check.
    EXPECT_NE(w->text->Source().find("color:#000000"), std::string::npos) << w->text->Source();
    EXPECT_EQ(w->text->Source().find("#9A9A9A"), std::string::npos) << w->text->Source();
    w->Close();
  }
  fw::testing::ProcessEvents();
  fw::testing::StopApplication();
}

TEST(StyledStaticText, AfterAChangeTheAddressesAreLinksInAnyLetterCaseAndInsideWords) {
  fw::testing::StartApplication();
  {
    auto w = fw::NewWindow<Holder>();
    StyledStaticText& text = *w->text;
    text.SetText("Look at http://b.example/x");
    // The first address now directly follows a word and ends in a comma. The comma is part of the
    // expected link, so the links must come from the new text: the previous text's address has no
    // comma and would end one character sooner.
    text.SetText("Look atHTTP://B.Example/x, then http://b.example/x");
    EXPECT_NE(text.Source().find("Look at<a href=\"HTTP://B.Example/x,\""), std::string::npos) << text.Source();
    EXPECT_NE(text.Source().find(">HTTP://B.Example/x,</a> then <a href=\"http://b.example/x\""), std::string::npos)
        << text.Source();
    w->Close();
  }
  fw::testing::ProcessEvents();
  fw::testing::StopApplication();
}

TEST(StyledStaticText, TheHoverColourIsTheInstancesTabInsertsNothingAndThePointerFollowsTheLinks) {
  fw::testing::StartApplication();
  auto services = fw::ScriptedServices::Install();
  {
    auto w = fw::NewWindow<Holder>();
    StyledStaticText& text = *w->text;
    EXPECT_EQ(text.URLHoverColor, fw::ColorFromHex(0x66FFFF));
    EXPECT_EQ(text.URLColor, fw::ColorFromHex(0x0080FF));
    text.URLHoverColor = fw::ColorFromHex(0x66CCFF);
    w->Show();
    fw::testing::ProcessEvents();
    // The pointer before the mouse has been over the control, kept to compare with after closing.
    const fw::MouseCursor opened = text.Cursor();
    fw::testing::MouseMoveTo(text, 12, 10);
    EXPECT_EQ(text.Cursor(), fw::MouseCursor::FingerPointer);
    EXPECT_NE(text.Source().find("color:#66CCFF\">https://a.example/page"), std::string::npos) << text.Source();
    fw::testing::MouseMoveTo(text, 200, 150);
    EXPECT_EQ(text.Cursor(), fw::MouseCursor::Arrow);
    text.SetFocus();
    fw::testing::PressKey(*w, "\t");
    fw::testing::Type(*w, "x");
    // Neither the tab nor the typed letter may change the text, although the control has the
    // focus.
    EXPECT_EQ(text.Text(), "https://a.example/page and more words");
    // The qualified call asks the base class for its own text, which must be free of a tab too.
    EXPECT_EQ(text.HTMLViewer::Text().find('\t'), std::string::npos);
    // Puts the hand back first, so that the check after Close sees the pointer being restored and
    // not merely left as it was.
    fw::testing::MouseMoveTo(text, 12, 10);
    text.Close();
    EXPECT_EQ(text.Cursor(), opened);
    w->Close();
  }
  fw::testing::ProcessEvents();
  fw::ScriptedServices::Uninstall();
}

}  // namespace
