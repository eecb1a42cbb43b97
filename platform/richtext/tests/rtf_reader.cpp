/*
 * Turns RTF text back into a small document that tests can compare. Tokenize cuts the text into a
 * flat list of tokens and checks that the braces balance; Read walks that list once with a single
 * index. Font table, picture and run groups are each consumed up to their closing brace, while
 * control words outside them change the state of the paragraph being built, which is stored at
 * \par. The font table has to come before the runs, because a run's font number is looked up as
 * soon as it is read.
 */
#include "rtf_reader.h"

#include <cstdint>

#include <cctype>
#include <stdexcept>

#include "utf8/utf8.h"

namespace rtf_test {

std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> tokens;
  int depth = 0;
  size_t i = 0;
  std::string text;
  // Emits the text gathered so far as one token, or nothing if there is none. It has to run before
  // any other token is added, or the text would end up behind it.
  const auto flush = [&] {
    if (!text.empty()) tokens.push_back({Token::Kind::Text, text, std::nullopt});
    text.clear();
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '{' || c == '}') {
      flush();
      depth += c == '{' ? 1 : -1;
      // Checked at each brace and not just at the end: "}{" has equal numbers of both and still
      // fails at its first character.
      if (depth < 0) throw std::runtime_error("a group closed that was never opened");
      tokens.push_back({c == '{' ? Token::Kind::Open : Token::Kind::Close, std::string(1, c), std::nullopt});
      ++i;
    } else if (c == '\\') {
      flush();
      if (i + 1 >= s.size()) throw std::runtime_error("a backslash at the end");
      const char n = s[i + 1];
      // A backslash before a non-letter makes a symbol of exactly that character. An escaped brace
      // thus becomes a Symbol, not an Open or Close, and leaves the depth alone.
      if (!std::isalpha(static_cast<unsigned char>(n))) {
        tokens.push_back({Token::Kind::Symbol, std::string(1, n), std::nullopt});
        i += 2;
        continue;
      }
      size_t j = i + 1;
      while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
      // The name ends at j and k moves on past the number: "\fs28 a" gives the word "fs" with
      // parameter 28, and the next text starts at "a".
      Token t{Token::Kind::Word, s.substr(i + 1, j - i - 1), std::nullopt};
      size_t k = j;
      if (k < s.size() && (s[k] == '-' || std::isdigit(static_cast<unsigned char>(s[k])))) {
        ++k;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
        t.parameter = std::stol(s.substr(j, k - j));
      }
      // Only one space belongs to the control word; a second one is text.
      if (k < s.size() && s[k] == ' ') ++k;  // the delimiter
      tokens.push_back(t);
      i = k;
    } else if (c == '\n' || c == '\r') {
      // Line breaks in the source are dropped without a flush, so picture data spread over several
      // lines arrives as one text token.
      ++i;
    } else {
      text += c;
      ++i;
    }
  }
  flush();
  if (depth != 0) throw std::runtime_error("a group left open");
  return tokens;
}

std::string Paragraph::Text() const {
  std::string t;
  for (const Run& r : runs) t += r.text;
  return t;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::runtime_error("not a hexadecimal digit in a picture");
}

}  // namespace

Document Read(const std::string& rtf) {
  const std::vector<Token> tokens = Tokenize(rtf);
  Document d;
  Paragraph current;
  bool pendingPage = false;
  size_t i = 0;
  // Reads one group from its "{" on, at the document's level.
  while (i < tokens.size()) {
    const Token& t = tokens[i];
    if (t.kind == Token::Kind::Word && t.text == "fonttbl") {
      // {\fN\fnil NAME;} entries until the table's group closes.
      ++i;
      // The Close that ends this loop is the table's own, since the inner loop and the step after
      // it consume the one of each entry. Fonts are stored by position; the number in \fN is not
      // read, so entries must be numbered from 0 in order.
      while (i < tokens.size() && tokens[i].kind != Token::Kind::Close) {
        if (tokens[i].kind == Token::Kind::Text) {
          std::string name = tokens[i].text;
          if (!name.empty() && name.back() == ';') name.pop_back();
          d.fonts.push_back(name);
        }
        if (tokens[i].kind == Token::Kind::Open) {
          // {\fN\fnil NAME;}: the name is the group's text and symbols.
          std::string name;
          while (tokens[i].kind != Token::Kind::Close) {
            if (tokens[i].kind == Token::Kind::Text || tokens[i].kind == Token::Kind::Symbol) name += tokens[i].text;
            ++i;
          }
          if (!name.empty() && name.back() == ';') name.pop_back();
          d.fonts.push_back(name);
        }
        ++i;
      }
      ++i;
      continue;
    }
    if (t.kind == Token::Kind::Word) {
      if (t.text == "paperw") d.paperWidth = *t.parameter;
      if (t.text == "paperh") d.paperHeight = *t.parameter;
      // The break is remembered until the next \pard, because \pard replaces the current paragraph
      // and would lose a flag set on it directly.
      if (t.text == "page") pendingPage = true;
      if (t.text == "pard") {
        current = Paragraph();
        current.pageBefore = pendingPage;
        pendingPage = false;
      }
      if (t.text == "sb") current.spaceBefore = *t.parameter;
      if (t.text == "li") current.leftIndent = *t.parameter;
      if (t.text == "par") d.paragraphs.push_back(current);
      ++i;
      continue;
    }
    const bool wordNext = i + 1 < tokens.size() && tokens[i + 1].kind == Token::Kind::Word;
    // Picture and run groups consume their own Close, so one met here belongs to an enclosing
    // group and carries no content.
    if (t.kind == Token::Kind::Close ||
        (t.kind == Token::Kind::Open && wordNext && (tokens[i + 1].text == "rtf" || tokens[i + 1].text == "fonttbl"))) {
      ++i;  // the document's own group, the font table's
      continue;
    }
    if (t.kind == Token::Kind::Open && wordNext && tokens[i + 1].text == "pict") {
      Picture p;
      std::string hex;
      i += 2;
      while (tokens[i].kind != Token::Kind::Close) {
        const Token& w = tokens[i];
        if (w.kind == Token::Kind::Word && w.text == "picw") p.width = *w.parameter;
        if (w.kind == Token::Kind::Word && w.text == "pich") p.height = *w.parameter;
        if (w.kind == Token::Kind::Word && w.text == "picwgoal") p.widthGoal = *w.parameter;
        if (w.kind == Token::Kind::Word && w.text == "pichgoal") p.heightGoal = *w.parameter;
        if (w.kind == Token::Kind::Text) hex += w.text;
        ++i;
      }
      // Two digits make one byte, the high half first: "ff" is 15 * 16 + 15 = 255.
      for (size_t k = 0; k + 1 < hex.size(); k += 2)
        p.png += static_cast<char>(HexValue(hex[k]) * 16 + HexValue(hex[k + 1]));
      current.pictures.push_back(p);
      ++i;
      continue;
    }
    if (t.kind == Token::Kind::Open) {
      // A run: {\fN\fsN[\b] text}
      Run run;
      ++i;
      while (i < tokens.size() && tokens[i].kind != Token::Kind::Close) {
        const Token& w = tokens[i];
        // at() throws for a number that the font table does not have.
        if (w.kind == Token::Kind::Word && w.text == "f") run.font = d.fonts.at(static_cast<size_t>(*w.parameter));
        else if (w.kind == Token::Kind::Word && w.text == "fs") run.size = *w.parameter / 2.0;
        else if (w.kind == Token::Kind::Word && w.text == "b") run.bold = true;
        else if (w.kind == Token::Kind::Word && w.text == "u") {
          // UTF-16 units; a high surrogate waits for its low one.
          static unsigned high = 0;
          // RTF writes the unit as a signed 16-bit number. The casts bring it back to 0 to 65535:
          // -10179 becomes 0xD83D, while 233 stays as it is.
          unsigned unit = static_cast<uint16_t>(static_cast<int16_t>(*w.parameter));
          if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
          } else if (unit >= 0xDC00 && unit < 0xE000) {
            // For 0xD83D and 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
            utf8::Append(run.text, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
          } else {
            utf8::Append(run.text, unit);
          }
          // the "?" fallback follows as text
          if (i + 1 < tokens.size() && tokens[i + 1].kind == Token::Kind::Text && tokens[i + 1].text[0] == '?') {
            // The tokenizer joins the fallback with the text behind it, so only the first
            // character is dropped: "?abc" leaves "abc".
            std::string rest = tokens[i + 1].text.substr(1);
            ++i;
            run.text += rest;
          }
        } else if (w.kind == Token::Kind::Word && w.text == "tab") run.text += '\t';
        else if (w.kind == Token::Kind::Word && w.text == "line") run.text += '\n';
        else if (w.kind == Token::Kind::Symbol) run.text += w.text;
        else if (w.kind == Token::Kind::Text) run.text += w.text;
        ++i;
      }
      current.runs.push_back(run);
      ++i;
      continue;
    }
    // Text outside a run group is kept as a run without font or size, so that Paragraph::Text()
    // still shows it.
    if (t.kind == Token::Kind::Text) current.runs.push_back(Run{"", 0, false, t.text});
    ++i;
  }
  return d;
}

}  // namespace rtf_test
