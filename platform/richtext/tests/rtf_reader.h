// A small RTF reader for the tests: a tokenizer (groups, control words with
// their parameter, control symbols, text) and a reading of the kit's subset
// back into paragraphs of runs and pictures.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rtf_test {

struct Token {
  enum class Kind { Open, Close, Word, Symbol, Text } kind;
  std::string text;              // the word's name, the symbol, the text
  std::optional<long> parameter; // of a control word
};

// Throws std::runtime_error on a malformed text (unbalanced groups, a
// backslash at the end).
std::vector<Token> Tokenize(const std::string& rtf);

struct Run {
  std::string font;  // from the font table
  double size = 0;   // points
  bool bold = false;
  std::string text;  // UTF-8
};
struct Picture {
  long width = 0, height = 0, widthGoal = 0, heightGoal = 0;
  std::string png;  // the bytes
};
struct Paragraph {
  long spaceBefore = 0, leftIndent = 0;  // twips
  bool pageBefore = false;
  std::vector<Run> runs;
  std::vector<Picture> pictures;
  std::string Text() const;
};
struct Document {
  std::vector<std::string> fonts;
  long paperWidth = 0, paperHeight = 0;
  std::vector<Paragraph> paragraphs;
};

Document Read(const std::string& rtf);

}  // namespace rtf_test
