// Reading printed PDF pages back for the report's tests: the pages
// rendered by pdftoppm (72 dpi, one pixel a point) and probed for dark
// ink, and their texts by pdftotext (poppler-utils).
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/files.h"
#include "fw/picture.h"

extern char** environ;

namespace printed_pages {

// Runs a program to its end; true when it exited with 0.
inline bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The PDF's pages rendered as prefix-N.png (prefix-0N.png from ten pages
// on) and opened; empty when pdftoppm fails.
inline std::vector<fw::Picture> Render(const std::string& pdf, const std::string& prefix) {
  std::vector<fw::Picture> pages;
  if (!Run({"pdftoppm", "-r", "72", "-png", pdf, prefix})) return pages;
  for (int n = 1;; ++n) {
    fw::FolderItem png(prefix + "-" + std::to_string(n) + ".png");
    if (!png.Exists()) png = fw::FolderItem(prefix + "-0" + std::to_string(n) + ".png");
    if (!png.Exists()) break;
    pages.push_back(fw::Picture::Open(png));
  }
  return pages;
}

// The text of each page, in reading order; empty when pdftotext fails.
inline std::vector<std::string> Texts(const std::string& pdf) {
  std::vector<std::string> pages;
  const std::string out = pdf + ".txt";
  if (!Run({"pdftotext", "-layout", pdf, out})) return pages;
  const std::string text = fw::ReadFile(out).value_or("");
  size_t start = 0;
  for (size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
    pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  return pages;
}

inline bool Dark(fw::Color c) { return c.red < 128 && c.green < 128 && c.blue < 128; }

// Dark pixels in the rectangle.
inline int DarkIn(const fw::Picture& p, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(0, top); y < std::min(bottom, p.Height()); ++y)
    for (int x = std::max(0, left); x < std::min(right, p.Width()); ++x) n += Dark(p.Pixel(x, y));
  return n;
}

// A row within [top, bottom) dark over nearly all of [left, right): a rule.
inline bool RuleIn(const fw::Picture& p, int top, int bottom, int left, int right) {
  for (int y = std::max(0, top); y < std::min(bottom, p.Height()); ++y)
    if (DarkIn(p, left, y, right, y + 1) >= (right - left) * 9 / 10) return true;
  return false;
}

}  // namespace printed_pages
