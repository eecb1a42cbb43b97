// The on-screen view on the offscreen application, through fw's event path:
// its scale, the scroll bars its window hands over, pointer events, the Edit
// menu, and what it draws (pixel probes of pictures and backgrounds).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fw/fontmetrics.h"
#include "fw/services.h"
#include "fw/window.h"
#include "fw/ui_testing.h"
#include "richtext/formatted_text.h"
#include "test_world/world.h"

namespace {

using ftc::FormattedText;
using ftc::FTScrollbar;
using fw::testing::PixelAt;
using fw::testing::ProcessEvents;

constexpr int kViewLeft = 10, kViewTop = 10, kViewWidth = 400, kViewHeight = 300;
const fw::Color kBackground = fw::RGB(0xA0, 0xAD, 0xCD);
const fw::Font kFont{"Liberation Sans", 16};

// A window holding one section view as the report window builds it: the
// bars are the window's, handed over when the view opens.
class ViewWindow : public fw::Window {
 public:
  ViewWindow() {
    SetBounds({40, 40, 440, 340});
    view = &Add<FormattedText>("view", kViewLeft, kViewTop, kViewWidth, kViewHeight);
    view->SetLocks(true, true, true, true);
    horizontal = &Add<FTScrollbar>("FTScrollbar2", 61, 200, 203, 16, true);
    vertical = &Add<FTScrollbar>("FTScrollbar1", 100, 77, 16, 137, false);
    view->onGetHorizontalScrollbar = [this] {
      asked.push_back("horizontal");
      return horizontal;
    };
    view->onGetVerticalScrollbar = [this] {
      asked.push_back("vertical");
      return vertical;
    };
    view->onMouseMove = [this](int x, int y) { moves.push_back({x, y}); };
    view->onSingleClick = [this](int x, int y) { clicks.push_back({x, y}); };
    view->setDisplayMode(FormattedText::kNormalView);
    view->setReadOnly(true);
    view->setBackgroundColor(kBackground);
    view->setDefaultFont(kFont.name, kFont.size);
    for (auto* m : {&view->getDoc()}) {
      m->setTopMargin(0);
      m->setBottomMargin(0);
      m->setLeftMargin(0);
      m->setRightMargin(0);
    }
    ftc::AddEditMenuHandlers(*this);
  }
  FormattedText* view;
  FTScrollbar *horizontal, *vertical;
  std::vector<std::string> asked;
  std::vector<std::pair<int, int>> moves, clicks;
};

fw::Picture Solid(int width, int height, fw::Color color) {
  fw::Picture p(width, height, 24);
  p.GetGraphics().SetDrawingColor(color);
  p.GetGraphics().FillRectangle(0, 0, width, height);
  return p;
}

void AddLine(ftc::FTDocument& doc, const std::string& text) {
  auto& p = doc.addNewParagraph();
  ftc::FTStyleRun run(&doc, true);
  run.setText(text);
  p.addObject(run);
}

void AddPicture(ftc::FTDocument& doc, const fw::Picture& picture, double leftMargin = 0) {
  auto& p = doc.addNewParagraph();
  p.setLeftMargin(leftMargin);
  p.addObject(ftc::FTPicture(&doc, picture));
}

bool Near(fw::Color a, fw::Color b) {
  return std::abs(a.red - b.red) < 8 && std::abs(a.green - b.green) < 8 && std::abs(a.blue - b.blue) < 8;
}

class FormattedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = fw::NewWindow<ViewWindow>();
    window->Show();
    ProcessEvents();
    view = window->view;
  }
  // The colour at a point of the view.
  fw::Color At(double x, double y) {
    ProcessEvents();
    return PixelAt(*window, kViewLeft + static_cast<int>(std::lround(x)), kViewTop + static_cast<int>(std::lround(y)));
  }
  // The view's document filled with `count` stripes 612 × 40 points, each of
  // its own colour, one below the other.
  void Stripes(int count) {
    for (int i = 0; i < count; ++i) AddPicture(view->getDoc(), Solid(612, 40, StripeColor(i)));
    view->update(true, true, 0);
  }
  static fw::Color StripeColor(int i) {
    return fw::RGB(static_cast<uint8_t>(40 + 9 * i), static_cast<uint8_t>(200 - 7 * i), static_cast<uint8_t>(i % 2 ? 30 : 220));
  }
  int ViewportHeight() const { return kViewHeight - window->horizontal->Height(); }
  int ViewportWidth() const { return kViewWidth - window->vertical->Width(); }

  test_world::World world_;
  std::shared_ptr<ViewWindow> window;
  FormattedText* view = nullptr;
};

TEST_F(FormattedTextTest, ZoomStepsReportTheScaleNeverBelowOneAndIgnoreNonPositiveScales) {
  struct Step {
    double requested;
    double reported;
  };
  const std::vector<Step> steps = {
      {1.25, 1.25}, {1.5, 1.5}, {1.75, 1.75}, {2.0, 2.0},   // four zoom-in steps
      {1.75, 1.75}, {1.5, 1.5}, {1.25, 1.25}, {1.0, 1.0},   // and back
      {0.75, 1.0},  {0.75, 1.0},                             // zooming out at 100 %
      {1.25, 1.25},                                         // the next step starts from 1.0
      {-1, 1.25},   {0, 1.25},                              // ignored
  };
  EXPECT_DOUBLE_EQ(view->getDisplayScale(), 1.0);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.requested);
    view->setScale(s.requested, true);
    EXPECT_DOUBLE_EQ(view->getDisplayScale(), s.reported);
  }
  // The zoom-out clicks of the report window: from 1.0, 1.0 − 0.25 each time.
  view->setScale(1.0, true);
  for (int i = 0; i < 3; ++i) view->setScale(view->getDisplayScale() - 0.25, true);
  EXPECT_DOUBLE_EQ(view->getDisplayScale(), 1.0);
}

TEST_F(FormattedTextTest, TheViewTakesItsBarsWhenItOpensAndPlacesThemAlongItsEdges) {
  EXPECT_EQ(window->asked, (std::vector<std::string>{"horizontal", "vertical"}));
  EXPECT_EQ(view->horizontalScrollbar(), window->horizontal);
  EXPECT_EQ(view->verticalScrollbar(), window->vertical);
  EXPECT_EQ(window->vertical->Parent(), view);
  EXPECT_EQ(window->vertical->Bounds(), (fw::Rect{kViewLeft + kViewWidth - 16, kViewTop, 16, kViewHeight - 16}));
  EXPECT_EQ(window->horizontal->Bounds(), (fw::Rect{kViewLeft, kViewTop + kViewHeight - 16, kViewWidth - 16, 16}));
  // The bars follow the view when the window stretches it.
  fw::testing::ResizeAsUser(*window, 540, 400);
  ProcessEvents();
  view->resize();
  EXPECT_EQ(view->Width(), kViewWidth + 100);
  EXPECT_EQ(window->vertical->Bounds(),
            (fw::Rect{kViewLeft + kViewWidth + 100 - 16, kViewTop, 16, kViewHeight + 60 - 16}));
  EXPECT_EQ(window->horizontal->Top(), kViewTop + kViewHeight + 60 - 16);
  // Hiding the view hides its bars.
  view->SetVisible(false);
  EXPECT_FALSE(window->vertical->IsShown());
}

TEST_F(FormattedTextTest, ScrollRangesFollowTheComposedHeightAtEachScale) {
  for (int i = 0; i < 40; ++i) AddLine(view->getDoc(), "Line " + std::to_string(i + 1));
  view->update(true, true, 0);
  const double lineHeight = fw::CurrentFontMetrics().LineHeight(kFont);
  EXPECT_NEAR(view->contentHeight(), 40 * lineHeight, 1e-6);
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    view->setScale(scale, true);
    EXPECT_EQ(window->vertical->Maximum(), static_cast<int>(std::ceil(40 * lineHeight * scale - ViewportHeight())));
    EXPECT_EQ(window->horizontal->Maximum(), static_cast<int>(std::ceil(612 * scale - ViewportWidth())));
    EXPECT_EQ(window->vertical->PageStep(), ViewportHeight());
  }
  // A scale below 1.0 is drawn at 1.0.
  view->setScale(1.0, true);
  const int atOne = window->vertical->Maximum();
  view->setScale(0.75, true);
  EXPECT_EQ(window->vertical->Maximum(), atOne);
  // A shorter document than the view scrolls nowhere.
  view->getDoc().clear();
  AddLine(view->getDoc(), "one line");
  view->update(true, true, 0);
  EXPECT_EQ(window->vertical->Maximum(), 0);
  EXPECT_EQ(view->scrollY(), 0);
}

TEST_F(FormattedTextTest, MovingABarScrollsTheContent) {
  Stripes(20);
  EXPECT_TRUE(Near(At(100, 20), StripeColor(0)));
  // A user's click on the lower arrow: one line step of 8 points.
  fw::testing::Click(*window->vertical, 8, window->vertical->Height() - 4);
  EXPECT_EQ(window->vertical->Value(), 8);
  EXPECT_EQ(view->scrollY(), 8);
  EXPECT_TRUE(Near(At(100, 35), StripeColor(1))) << "content 43 lies in the second stripe";
  // From code, at scale 1 and 2: the stripe under a view point is the one
  // at (point + scroll) / scale.
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    view->setScale(scale, true);
    window->vertical->SetValue(static_cast<int>(200 * scale));
    EXPECT_EQ(view->scrollY(), static_cast<int>(200 * scale));
    for (int y : {10, 130, 250}) {
      const int stripe = static_cast<int>((y + 200 * scale) / scale / 40);
      EXPECT_TRUE(Near(At(100, y), StripeColor(stripe))) << "view y " << y << ", stripe " << stripe;
    }
  }
  // Sideways: past the stripes' right edge lies the background.
  view->setScale(1.0, true);
  window->horizontal->SetValue(window->horizontal->Maximum());
  EXPECT_EQ(window->horizontal->Maximum(), 612 - ViewportWidth());
  EXPECT_TRUE(Near(At(ViewportWidth() - 5, 10), StripeColor(static_cast<int>((10 + view->scrollY()) / 40))));
}

TEST_F(FormattedTextTest, TheWheelScrollsThreeLineStepsAStepAndStopsAtTheEnds) {
  Stripes(20);
  // Two steps down: 2 × 3 line steps of 8 points; the content follows.
  fw::testing::Scroll(*view, 0, 2, 100, 100);
  EXPECT_EQ(window->vertical->Value(), 48);
  EXPECT_EQ(view->scrollY(), 48);
  EXPECT_TRUE(Near(At(100, 10), StripeColor(1))) << "content 58 lies in the second stripe";
  // Up past the top stops at 0, down past the end at the range's maximum.
  fw::testing::Scroll(*view, 0, -5, 100, 100);
  EXPECT_EQ(view->scrollY(), 0);
  fw::testing::Scroll(*view, 0, 1000, 100, 100);
  EXPECT_EQ(view->scrollY(), window->vertical->Maximum());
  // Sideways steps move the horizontal bar.
  fw::testing::Scroll(*view, 1, 0, 100, 100);
  EXPECT_EQ(view->scrollX(), 24);
  // A host handler that takes the wheel keeps the bars where they are.
  view->onMouseWheel = [](int, int, int, int) { return true; };
  fw::testing::Scroll(*view, 0, -1, 100, 100);
  EXPECT_EQ(view->scrollY(), window->vertical->Maximum());
}

TEST_F(FormattedTextTest, RangesAtAHugeScaleStayWithinInt) {
  Stripes(20);
  view->setScale(1e9, true);
  EXPECT_EQ(window->vertical->Maximum(), INT_MAX);
  EXPECT_EQ(window->horizontal->Maximum(), INT_MAX);
  window->vertical->SetValue(INT_MAX);
  EXPECT_EQ(view->scrollY(), INT_MAX);
  ProcessEvents();  // a paint at that scale and position
  // Back at 1.0 the point at the top left is kept.
  view->setScale(1.0, true);
  EXPECT_EQ(window->vertical->Maximum(), 20 * 40 - ViewportHeight());
  EXPECT_EQ(window->vertical->Value(), static_cast<int>(std::ceil(INT_MAX / 1e9)));
}

TEST_F(FormattedTextTest, PointerMovesAndClicksComeInViewPoints) {
  Stripes(20);
  window->vertical->SetValue(100);
  view->setScale(2.0, true);
  window->moves.clear();
  fw::testing::MouseMoveTo(*view, 30, 40);
  fw::testing::Click(*view, 50, 60);
  ASSERT_FALSE(window->moves.empty());
  EXPECT_EQ(window->moves.front(), (std::pair<int, int>{30, 40}));
  EXPECT_EQ(window->clicks, (std::vector<std::pair<int, int>>{{50, 60}}));
  // A drag is no click.
  fw::testing::MousePress(*view, 20, 20);
  fw::testing::MouseMoveTo(*view, 80, 120);
  fw::testing::MouseRelease(*view, 80, 120);
  EXPECT_EQ(window->clicks.size(), 1u);
}

TEST_F(FormattedTextTest, CopyOfASelectionReachesTheClipboardAndAReadOnlyViewTakesNoTyping) {
  for (int i = 0; i < 6; ++i) AddLine(view->getDoc(), "Line " + std::to_string(i + 1) + " of the section ");
  view->update(true, true, 0);
  const double lineHeight = fw::CurrentFontMetrics().LineHeight(kFont);
  // A drag from the second line to the fourth.
  fw::testing::MousePress(*view, 5, static_cast<int>(lineHeight * 1.5));
  fw::testing::MouseMoveTo(*view, 60, static_cast<int>(lineHeight * 3.5));
  fw::testing::MouseRelease(*view, 60, static_cast<int>(lineHeight * 3.5));
  EXPECT_EQ(window->FocusedControl(), view);
  EXPECT_EQ(view->selectedText(), "Line 2 of the section\nLine 3 of the section\nLine 4 of the section\n");
  world_.Services().SetClipboardText("before");
  EXPECT_TRUE(window->HandleMenuItem("EditCopy"));
  EXPECT_EQ(world_.Services().ClipboardText(), view->selectedText());
  EXPECT_TRUE(window->HandleMenuItem("EditSelectAll"));
  EXPECT_TRUE(window->HandleMenuItem("EditCopy"));
  EXPECT_EQ(world_.Services().ClipboardText().substr(0, 22), "Line 1 of the section\n");
  EXPECT_NE(world_.Services().ClipboardText().find("Line 6 of the section\n"), std::string::npos);
  // Every other Edit item is refused, and keys change nothing.
  const fw::Color probe = At(10, lineHeight * 0.5);
  for (const char* item : {"EditClear", "EditCut", "EditPaste", "EditUndo", "EditRedo"})
    EXPECT_FALSE(window->HandleMenuItem(item)) << item;
  fw::testing::Type(*window, "abc\b");
  fw::testing::PressKey(*window, "v", true);
  EXPECT_EQ(view->getDoc().paragraphs().size(), 6u);
  EXPECT_EQ(std::get<ftc::FTStyleRun>(view->getDoc().paragraphs()[0]->objects()[0]).text(), "Line 1 of the section ");
  EXPECT_EQ(At(10, lineHeight * 0.5), probe);
  // A click clears the selection; with nothing selected Copy is refused.
  fw::testing::Click(*view, 100, 100);
  EXPECT_EQ(view->selectedText(), "");
  EXPECT_FALSE(window->HandleMenuItem("EditCopy"));
  // With the focus elsewhere no view answers.
  auto& other = window->Add<fw::Canvas>("other", 0, 0, 5, 5);
  other.SetFocus();
  EXPECT_FALSE(window->HandleMenuItem("EditSelectAll"));
}

// Two sections: a line and a picture each, the second after a page break.
void TwoSections(ftc::FTDocument& doc) {
  AddLine(doc, "Section one");
  AddPicture(doc, Solid(100, 60, fw::RGB(0x10, 0xC0, 0x20)), 1.0);
  doc.addNewParagraph().setPageBreak(true);
  AddLine(doc, "Section two");
  AddPicture(doc, Solid(100, 60, fw::RGB(0x20, 0x30, 0xE0)), 1.0);
}

TEST_F(FormattedTextTest, AGrabShowsThePicturesCornersAndTheBackgroundAtScaleOneAndTwo) {
  TwoSections(view->getDoc());
  view->update(true, true, 0);
  const double line = fw::CurrentFontMetrics().LineHeight(kFont);
  const fw::Color green = fw::RGB(0x10, 0xC0, 0x20), blue = fw::RGB(0x20, 0x30, 0xE0);
  for (double s : {1.0, 2.0}) {
    SCOPED_TRACE(s);
    view->setScale(s, true);
    ProcessEvents();
    fw::testing::GrabToPNG(*window, world_.Folder() + "/view-" + std::to_string(static_cast<int>(s)) + ".png");
    // Normal view: the page break is not shown; the second section follows.
    const double x = 72 * s, y1 = line * s, y2 = (2 * line + 60) * s;
    EXPECT_TRUE(Near(At(x + 1, y1 + 1), green));
    EXPECT_TRUE(Near(At(x - 2, y1 + 1), kBackground));
    EXPECT_TRUE(Near(At(x + 1, y1 - 2), kBackground));
    EXPECT_TRUE(Near(At(x + 100 * s - 2, y1 + 60 * s - 2), green)) << "the far corner scales too";
    EXPECT_TRUE(Near(At(x + 100 * s + 2, y1 + 1), kBackground));
    EXPECT_TRUE(Near(At(x + 1, y2 + 1), blue));
    EXPECT_TRUE(Near(At(ViewportWidth() - 10, 5), kBackground));
  }
  // Page view: two sheets on the background, the second section on the second.
  view->setScale(1.0, true);
  view->setDisplayMode(FormattedText::kPageView);
  view->update(true, true, 0);
  const double gap = FormattedText::kPageGap, pageH = 11 * 72;
  EXPECT_NEAR(view->contentHeight(), 2 * pageH + 3 * gap, 1e-6);
  EXPECT_TRUE(Near(At(gap / 2, gap / 2), kBackground));
  EXPECT_TRUE(Near(At(gap + 20, gap + 2), fw::RGB(0xFF, 0xFF, 0xFF)));
  EXPECT_TRUE(Near(At(gap + 72 + 1, gap + line + 1), green));
  window->vertical->SetValue(static_cast<int>(pageH + gap));
  EXPECT_TRUE(Near(At(gap + 72 + 1, gap + line + 1), blue));
  // The host's Paint draws over the content, unscaled and unscrolled.
  view->onPaint = [=](fw::Graphics& g, const std::vector<fw::Rect>&) {
    g.SetDrawingColor(fw::RGB(0xFF, 0x00, 0xFF));
    g.FillRectangle(gap + 72 + 10, gap + line + 10, 8, 8);
  };
  view->Refresh();
  EXPECT_TRUE(Near(At(gap + 72 + 14, gap + line + 14), fw::RGB(0xFF, 0x00, 0xFF)));
  EXPECT_TRUE(Near(At(gap + 72 + 24, gap + line + 14), blue));
  fw::testing::GrabToPNG(*window, world_.Folder() + "/view-pages.png");
}

TEST_F(FormattedTextTest, AReplacedDocumentDrawsTheNewOneOrNothingNeverFreedData) {
  const fw::Color red = fw::RGB(0xE0, 0x10, 0x10), blue = fw::RGB(0x10, 0x10, 0xE0);
  AddPicture(view->getDoc(), Solid(200, 100, red));
  view->update(true, true, 0);
  EXPECT_TRUE(Near(At(50, 50), red));
  // Replaced with a paint pending: the old document is gone, nothing shows.
  auto next = std::make_shared<ftc::FTDocument>();
  next->setTopMargin(0);
  next->setLeftMargin(0);
  AddPicture(*next, Solid(200, 100, blue));
  view->Refresh();
  view->setDoc(next);
  next.reset();
  EXPECT_TRUE(Near(At(50, 50), kBackground));
  view->update(true, true, 0);
  EXPECT_TRUE(Near(At(50, 50), blue));
  // A host that replaces the document from its Paint, in the middle of the
  // view's own paint: that paint finishes on what it began with.
  int paints = 0;
  view->onPaint = [&](fw::Graphics&, const std::vector<fw::Rect>&) {
    if (paints++ == 0) view->setDoc(nullptr);
  };
  view->Refresh();
  EXPECT_TRUE(Near(At(50, 50), kBackground));
  EXPECT_GE(paints, 1);
  view->update(true, true, 0);
  EXPECT_TRUE(Near(At(50, 50), kBackground));
  EXPECT_TRUE(Near(At(100, 100), kBackground));
  EXPECT_EQ(view->getDoc().paragraphs().size(), 0u);
}

TEST_F(FormattedTextTest, TheViewsScaleNeverReachesThePrintedDocument) {
  TwoSections(view->getDoc());
  view->update(true, true, 0);
  const auto before = view->getDoc().paginate();
  view->setScale(2.0, true);
  const auto after = view->getDoc().paginate();
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after[i].images.size(), before[i].images.size());
    for (size_t k = 0; k < before[i].images.size(); ++k) {
      EXPECT_EQ(after[i].images[k].width, before[i].images[k].width);
      EXPECT_EQ(after[i].images[k].y, before[i].images[k].y);
    }
  }
}

TEST_F(FormattedTextTest, DisplayModesAreZeroAndOneOnly) {
  EXPECT_EQ(view->displayMode(), FormattedText::kNormalView);
  view->setDisplayMode(FormattedText::kPageView);
  EXPECT_TRUE(view->getDoc().pageViewMode());
  EXPECT_THROW(view->setDisplayMode(2), fw::InvalidArgumentException);
  EXPECT_EQ(view->displayMode(), FormattedText::kPageView);
}

}  // namespace
