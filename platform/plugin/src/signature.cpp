/*
 * Turns a declaration text into a name and a compact signature: "Add( a As Integer, b As Integer )
 * As Integer" as a function becomes Add and i64(i64,i64). The text is cut at its parentheses, the
 * parameters at their commas and each parameter at its blanks; type names then go through the
 * builtin table and, failing that, the caller's lookup. The first problem ends the parse and sets
 * the error, so callers test that before they use the signature.
 */
#include "plugin/signature.h"

#include <cctype>
#include <utility>
#include <vector>

namespace plugin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns a narrower view of the same characters, so the result lives no longer than the text
// behind it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Splits on blank runs.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !IsBlank(s[j])) ++j;
    // A blank run at the end leaves j equal to i and adds no empty word.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool IsIdentifier(std::string_view s) {
  // Must come first, as front() below needs at least one character.
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return !std::isdigit(static_cast<unsigned char>(s.front()));
}

}  // namespace

// Types that are passed alike share a code: Integer and Int64 both give i64 and so match the same
// functions. An unknown name gives "", which callers take as a cue to look further.
std::string BuiltinTypeCode(std::string_view t) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {"Integer", "i64"}, {"Int64", "i64"},   {"Int32", "i32"},    {"Int16", "i16"},
      {"Int8", "i8"},     {"UInteger", "u64"}, {"UInt64", "u64"},  {"UInt32", "u32"},
      {"UInt16", "u16"},  {"UInt8", "u8"},     {"Double", "f64"},  {"Single", "f32"},
      {"Boolean", "b"},   {"String", "s"},     {"Object", "o"},    {"Ptr", "p"},
  };
  for (const auto& [name, code] : kTypes)
    if (EqualNoCase(t, name)) return code;
  return "";
}

ParsedDeclaration ParseDeclaration(std::string_view text, bool isMethod,
                                   TypeKind (*lookup)(std::string_view, void*), void* context) {
  ParsedDeclaration out;
  auto fail = [&](std::string why) {
    out.error = std::move(why);
    return out;
  };
  size_t open = text.find('(');
  size_t close = text.rfind(')');
  // The last test catches a text such as ")(", whose length below would otherwise wrap around.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return fail("no parameter list");
  std::string_view name = Trim(text.substr(0, open));
  if (!IsIdentifier(name)) return fail("bad method name");
  out.name = std::string(name);

  // Resolves a type name to its code; sets the error for unknown names.
  auto typeCode = [&](std::string_view type, bool byRef, std::string* code) -> bool {
    // Builtin names are tried first, so the lookup is not asked about them and cannot redefine
    // one.
    std::string builtin = BuiltinTypeCode(type);
    if (!builtin.empty()) {
      // The comma drops the declaration that fail returns and yields the false this lambda
      // reports.
      if (byRef && builtin == "p") return fail("ByRef Ptr is not supported"), false;
      *code = byRef ? "&" + builtin : builtin;
      return true;
    }
    TypeKind kind = lookup ? lookup(type, context) : TypeKind::kUnknown;
    if (kind == TypeKind::kStructure) {
      *code = byRef ? "R" : "V";
      return true;
    }
    if (kind == TypeKind::kClass) {
      *code = byRef ? "&o" : "o";
      return true;
    }
    fail("unknown type \"" + std::string(type) + "\"");
    return false;
  };

  // A method's object is its first argument, so its signature starts with "o" before any declared
  // parameter.
  std::string args = isMethod ? "o" : "";
  std::string_view params = Trim(text.substr(open + 1, close - open - 1));
  if (!params.empty()) {
    size_t start = 0;
    // With <= a trailing comma leads to one more, empty parameter, which is refused below; with <
    // it would be silently accepted.
    while (start <= params.size()) {
      size_t comma = params.find(',', start);
      std::string_view one = params.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                  : comma - start);
      auto words = Words(one);
      bool byRef = false;
      if (!words.empty() && (EqualNoCase(words[0], "ByRef") || EqualNoCase(words[0], "ByVal"))) {
        byRef = EqualNoCase(words[0], "ByRef");
        words.erase(words.begin());
      }
      // An optional default value follows the type: "a As Integer = 0".
      if (words.size() >= 5 && words[3] == "=") words.resize(3);
      else if (words.size() == 4 && words[2].find('=') == std::string_view::npos && words[3].front() == '=' &&
               words[3].size() > 1)
        words.resize(3);
      // With ByRef, ByVal and a default removed, exactly name, As and type must remain. "a As
      // Double =0.5" has been cut to three words, while "a As Integer =" still has four and fails.
      if (words.size() != 3 || !IsIdentifier(words[0]) || !EqualNoCase(words[1], "As"))
        return fail("bad parameter \"" + std::string(Trim(one)) + "\"");
      std::string code;
      if (!typeCode(words[2], byRef, &code)) return out;
      if (!args.empty()) args += ",";
      args += code;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }

  std::string result = "v";
  // Nothing after the parenthesis means no result, code v; otherwise it must be exactly As and a
  // type.
  auto tail = Words(text.substr(close + 1));
  if (!tail.empty()) {
    if (tail.size() != 2 || !EqualNoCase(tail[0], "As")) return fail("bad result type");
    if (!typeCode(tail[1], false, &result)) return out;
    if (result == "V") return fail("a structure cannot be a result");
  }
  out.signature = result + "(" + args + ")";
  return out;
}

}  // namespace plugin
