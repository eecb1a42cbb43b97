#include "classiccontrols/StyledStaticText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "fw/services.h"
#include "globals/ClassicLook.h"

namespace {

std::string Hex(fw::Color c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.red, c.green, c.blue);
  return buffer;
}

// The text as the content of an HTML element: markup characters escaped,
// every line break one "\n" (kept by pre-wrap).
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\r':
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        break;
      default: out += c;
    }
  }
  return out;
}

// The white space that ends a link: blank, tab, line feed, vertical tab,
// form feed and carriage return.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view beginning) {
  if (text.size() < beginning.size()) return false;
  for (size_t i = 0; i < beginning.size(); ++i)
    if (Lower(text[i]) != beginning[i]) return false;
  return true;
}

}  // namespace

StyledStaticText::StyledStaticText() {
  SetHasBorder(false);
  onLinkHovered = [this](const std::string& url) {
    SetCursor(url.empty() ? fw::MouseCursor::Arrow : fw::MouseCursor::FingerPointer);
    if (url == hovered_) return;
    hovered_ = url;
    const int position = ScrollPosition();
    Render();
    SetScrollPosition(position);
  };
  onLinkActivated = [](const std::string& url) { fw::Workspace().OpenURL(url); };
  Render();
}

void StyledStaticText::Event_Opening() {
  mCacheCursor = Cursor();
  SetTextColor(ClassicTextColor());
  fw::HTMLViewer::Event_Opening();
}

void StyledStaticText::Event_Closing() {
  SetCursor(mCacheCursor);
  fw::HTMLViewer::Event_Closing();
}

void StyledStaticText::Event_MouseEnter() {
  SetCursor(fw::MouseCursor::Arrow);
  fw::HTMLViewer::Event_MouseEnter();
}

bool StyledStaticText::Event_MouseDown(int x, int y) {
  SetCursor(fw::MouseCursor::Arrow);
  fw::HTMLViewer::Event_MouseDown(x, y);
  return false;  // the viewer's own press: selection and the pressed link
}

void StyledStaticText::Event_MouseMove(int x, int y) {
  SetCursor(hovered_.empty() ? fw::MouseCursor::Arrow : fw::MouseCursor::FingerPointer);
  fw::HTMLViewer::Event_MouseMove(x, y);
}

void StyledStaticText::SetText(const std::string& text) {
  text_ = text;
  hovered_.clear();
  // Every link found is remembered for the control's life, one entry for
  // spellings that differ only in letter case.
  std::unordered_set<std::string> known;
  for (const std::string& l : links_) known.insert(Lowered(l));
  for (const Run& run : FindLinks(text_)) {
    const std::string link = text_.substr(run.start, run.length);
    if (known.insert(Lowered(link)).second) links_.push_back(link);
  }
  Render();
}

std::vector<StyledStaticText::Run> StyledStaticText::LinkRuns(const std::string& text,
                                                              const std::vector<std::string>& links) {
  // Every occurrence of every link, in any letter case, overlapping ones
  // too; ranges that overlap or touch make one run. The links are looked for
  // all at once, in one pass over the text (a trie of them with the links
  // each of its nodes ends in): at each place only the longest link ending
  // there is kept, since the shorter ones lie inside it.
  struct Node {
    std::unordered_map<char, size_t> next;
    size_t fail = 0;
    size_t longest = 0;  // the length of the longest link ending at this node, 0 when none
  };
  std::vector<Node> trie(1);
  for (const std::string& link : links) {
    if (link.empty()) continue;
    size_t at = 0;
    for (char c : link) {
      const char lower = Lower(c);
      auto it = trie[at].next.find(lower);
      if (it == trie[at].next.end()) {
        trie.emplace_back();
        it = trie[at].next.emplace(lower, trie.size() - 1).first;
      }
      at = it->second;
    }
    trie[at].longest = link.size();
  }
  // Each node's fallback is the node of its longest proper suffix, found
  // level by level.
  std::vector<size_t> order{0};
  for (size_t i = 0; i < order.size(); ++i) {
    const size_t from = order[i];
    for (const auto& [c, to] : trie[from].next) {
      size_t f = trie[from].fail;
      while (from != 0 && f != 0 && !trie[f].next.count(c)) f = trie[f].fail;
      const auto it = trie[f].next.find(c);
      trie[to].fail = from != 0 && it != trie[f].next.end() ? it->second : 0;
      trie[to].longest = std::max(trie[to].longest, trie[trie[to].fail].longest);
      order.push_back(to);
    }
  }
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t at = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = Lower(text[i]);
    while (at != 0 && !trie[at].next.count(c)) at = trie[at].fail;
    const auto it = trie[at].next.find(c);
    at = it == trie[at].next.end() ? 0 : it->second;
    if (trie[at].longest) ranges.emplace_back(i + 1 - trie[at].longest, i + 1);
  }
  std::sort(ranges.begin(), ranges.end());
  std::vector<Run> runs;
  for (const auto& [from, to] : ranges) {
    if (!runs.empty() && from <= runs.back().start + runs.back().length) {
      runs.back().length = std::max(runs.back().start + runs.back().length, to) - runs.back().start;
    } else {
      runs.push_back(Run{from, to - from});
    }
  }
  return runs;
}

std::vector<StyledStaticText::Run> StyledStaticText::FindLinks(const std::string& text) {
  // A link is one of these beginnings followed by one or more characters up
  // to the next white space; the text is scanned once, left to right, so a
  // link of any length costs no more than its characters.
  // The beginnings match in any letter case.
  static constexpr std::array<std::string_view, 5> kBeginnings{"http://", "https://", "ftp://", "ftps://", "mailto:"};
  std::vector<Run> runs;
  const std::string_view view(text);
  size_t at = 0;
  while (at < view.size()) {
    size_t end = at;
    for (std::string_view beginning : kBeginnings) {
      if (!StartsWithIgnoringCase(view.substr(at), beginning)) continue;
      end = at + beginning.size();
      while (end < view.size() && !IsWhiteSpace(view[end])) ++end;
      if (end == at + beginning.size()) end = at;  // a beginning alone is no link
      break;
    }
    if (end > at) {
      runs.push_back(Run{at, end - at});
      at = end;
    } else {
      ++at;
    }
  }
  return runs;
}

std::string StyledStaticText::Markup(const std::string& text, fw::Color textColor, fw::Color background,
                                     fw::Color linkColor, fw::Color hoverColor, const std::string& hovered) {
  return Markup(text, FindLinks(text), textColor, background, linkColor, hoverColor, hovered);
}

std::string StyledStaticText::Markup(const std::string& text, const std::vector<Run>& links, fw::Color textColor,
                                     fw::Color background, fw::Color linkColor, fw::Color hoverColor,
                                     const std::string& hovered) {
  std::string html = "<body style=\"background-color:" + Hex(background) + "\"><div style=\"white-space:pre-wrap; color:" +
                     Hex(textColor) + "\">";
  size_t at = 0;
  for (const Run& run : links) {
    html += Escaped(text.substr(at, run.start - at));
    const std::string url = text.substr(run.start, run.length);
    const std::string escaped = Escaped(url);
    html += "<a href=\"" + escaped + "\" style=\"text-decoration:underline; color:" +
            Hex(url == hovered ? hoverColor : linkColor) + "\">" + escaped + "</a>";
    at = run.start + run.length;
  }
  html += Escaped(text.substr(at));
  return html + "</div></body>";
}

void StyledStaticText::ApplyStyle() {
  fw::HTMLViewer::ApplyStyle();
  Render();
}

void StyledStaticText::Render() {
  LoadPage(Markup(text_, LinkRuns(text_, links_), TextColor().value_or(fw::RGB(0, 0, 0)), BackgroundColor, URLColor,
                  URLHoverColor, hovered_));
}
