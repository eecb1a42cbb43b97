// The classic interface's read-only styled text: a borderless text box with
// a vertical scroll bar whose web and mail addresses (every run matching
// "((ht|f)tps?://|mailto:)[\S]+", greedy, the scheme in any letter case)
// are underlined in URLColor, turn URLHoverColor under the mouse and open
// through the framework's URL service when pressed on and released anywhere
// over the text. Every address found in a text set so far is shown as a
// link wherever it occurs in the current text, in any letter case and also
// inside a longer word. Line breaks (CR, LF or CR LF) and blanks are kept;
// the text is shown as it is, never read as markup. It opens in the classic
// text colour. It is read-only: keys, Tab among them, insert nothing. The
// pointer over it is the pointing hand while it lies on a link and the
// arrow elsewhere; a press makes it the arrow until the pointer moves
// again. The pointer the control had when it opened is put back when it
// closes. (The pointer shape is the control's own: the framework has no
// application-wide one.)
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/controls.h"

class StyledStaticText : public fw::HTMLViewer {
 public:
  StyledStaticText();

  fw::Color URLColor = fw::RGB(0x00, 0x80, 0xFF);
  fw::Color URLHoverColor = fw::RGB(0x66, 0xFF, 0xFF);
  fw::Color BackgroundColor = fw::RGB(0xFF, 0xFF, 0xFF);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // The link under the mouse, "" when none.
  const std::string& HoveredLink() const { return hovered_; }

  struct Run {
    size_t start, length;
  };
  // The link runs of a text, in order.
  static std::vector<Run> FindLinks(const std::string& text);
  // The runs of a text shown as links: every occurrence of each of the
  // links, in any letter case, overlapping ones too; occurrences that
  // overlap or touch make one run. In order.
  static std::vector<Run> LinkRuns(const std::string& text, const std::vector<std::string>& links);
  // The page shown for the text: the runs (by default the text's own links)
  // in `linkColor`, except the one whose text equals `hovered`, which takes
  // `hoverColor`.
  static std::string Markup(const std::string& text, fw::Color textColor, fw::Color background,
                            fw::Color linkColor, fw::Color hoverColor, const std::string& hovered);
  static std::string Markup(const std::string& text, const std::vector<Run>& links, fw::Color textColor,
                            fw::Color background, fw::Color linkColor, fw::Color hoverColor,
                            const std::string& hovered);

 protected:
  // A new text colour shows at once.
  void ApplyStyle() override;
  void Event_Opening() override;
  void Event_Closing() override;
  void Event_MouseEnter() override;
  // A press makes the pointer the arrow (the viewer still takes the press);
  // the next move over a link makes it the pointing hand again.
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseMove(int x, int y) override;

 private:
  void Render();

  std::string text_;
  std::vector<std::string> links_;  // every link found in the texts set so far
  std::string hovered_;
  fw::MouseCursor mCacheCursor = fw::MouseCursor::Standard;
};
