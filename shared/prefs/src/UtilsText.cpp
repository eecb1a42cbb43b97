// File-name cleaning and the two word-based number readers.
#include <cctype>
#include <vector>

#include "fw/format.h"
#include "prefs/Utils.h"

namespace Utils {
namespace {

std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t blank; (blank = text.find(' ', start)) != std::string::npos; start = blank + 1)
    words.push_back(text.substr(start, blank - start));
  words.push_back(text.substr(start));
  return words;
}

bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// True when the whole word is one decimal number in the form the framework's
// Val reads: a sign, digits with an optional "." and fraction (or a "." and
// fraction alone), an optional exponent. "2.2x", "abc", "nan" and "" are not.
bool IsCompleteNumber(const std::string& word) {
  size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  size_t digits = 0;
  while (i < word.size() && Digit(word[i])) ++i, ++digits;
  if (i < word.size() && word[i] == '.') {
    ++i;
    while (i < word.size() && Digit(word[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < word.size() && Digit(word[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == word.size();
}

}  // namespace

void ValidateFileName(std::string& name) {
  for (char c : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'}) std::erase(name, c);
}

int SScanfDouble_(const std::string& text, const std::string& /*format*/, double& value) {
  const std::vector<std::string> words = SplitAtBlanks(text);
  if (words.size() < 2 || !IsCompleteNumber(words[1])) return 0;
  value = fw::Val(words[1]);
  return 1;
}

int SScanfDouble2_(const std::string& text, const std::string& /*format*/, double& first, double& second) {
  const std::vector<std::string> words = SplitAtBlanks(text);
  if (words.size() < 4 || !IsCompleteNumber(words[1]) || !IsCompleteNumber(words[3])) return 0;
  first = fw::Val(words[1]);
  second = fw::Val(words[3]);
  return 2;
}

}  // namespace Utils
