// The call stack an exception carries: return addresses taken when it is
// built, names looked up (dladdr, demangled) only when the stack is read,
// and each C++ signature turned into the system's frame form
// "Name%result%params" so that one decoder reads the frames of every
// exception. Symbols of executables are visible because they link with
// -rdynamic; a frame without a symbol keeps its address text.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fw/exceptions.h"

namespace fw {

namespace {

constexpr int kMaxFrames = 64;

std::string Demangle(const char* symbol) {
  int status = 0;
  char* text = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  if (status != 0 || !text) return symbol;
  std::string out(text);
  std::free(text);
  return out;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// Splits at top-level commas (not inside <> or ()).
std::vector<std::string> SplitParameters(std::string_view list) {
  std::vector<std::string> out;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    char c = list[i];
    if (c == '<' || c == '(') ++depth;
    else if ((c == '>' || c == ')') && depth > 0) --depth;
    else if (c == ',' && depth == 0) {
      out.push_back(Trim(list.substr(start, i - start)));
      start = i + 1;
    }
  }
  std::string last = Trim(list.substr(start));
  if (!last.empty() || !out.empty()) out.push_back(last);
  return out;
}

std::string Dotted(std::string s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A class or function name without template arguments, "::" as ".", and
// without the characters the frame form reads as markers or separators
// ("operator=" must not read as a setter).
std::string PlainName(const std::string& name) {
  std::string out;
  int depth = 0;
  for (char c : name) {
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (depth == 0 && c != '$' && c != '=' && c != '*' && c != '#' && c != '%') out += c;
  }
  return Dotted(out);
}

std::string TypeCode(std::string type) {
  std::string prefix;
  // "T const&", "T&", "T&&" are passed by reference; a pointer is the object.
  while (!type.empty() && (type.back() == '&')) {
    type.pop_back();
    if (prefix.empty()) prefix = "&";
  }
  type = Trim(type);
  bool pointer = false;
  while (!type.empty() && type.back() == '*') {
    type.pop_back();
    pointer = true;
  }
  type = Trim(type);
  for (const char* qualifier : {" const", " volatile"}) {
    std::string q(qualifier);
    if (type.size() > q.size() && type.compare(type.size() - q.size(), q.size(), q) == 0)
      type = Trim(type.substr(0, type.size() - q.size()));
  }
  if (type.rfind("const ", 0) == 0) type = Trim(type.substr(6));
  if (pointer && type == "char") return prefix + "s";
  static const std::pair<const char*, const char*> kCodes[] = {
      {"bool", "b"}, {"char", "i1"}, {"signed char", "i1"}, {"unsigned char", "u1"},
      {"short", "i2"}, {"unsigned short", "u2"}, {"int", "i4"}, {"unsigned int", "u4"},
      {"long", "i8"}, {"unsigned long", "u8"}, {"long long", "i8"}, {"unsigned long long", "u8"},
      {"float", "f4"}, {"double", "f8"}, {"fw::Color", "c"},
  };
  if (!pointer) {
    for (const auto& [name, code] : kCodes)
      if (type == name) return prefix + code;
  }
  if (type.rfind("std::__cxx11::basic_string<char", 0) == 0 || type == "std::string" ||
      type.rfind("std::basic_string_view<char", 0) == 0 || type == "std::string_view")
    return prefix + "s";
  if (type.rfind("std::vector<", 0) == 0 && type.back() == '>') {
    std::vector<std::string> args = SplitParameters(
        std::string_view(type).substr(12, type.size() - 13));
    if (!args.empty()) return prefix + "A1" + TypeCode(args[0]);
  }
  // The framework's own classes go by their plain names, as in messages.
  if (type.rfind("fw::", 0) == 0) type.erase(0, 4);
  return prefix + "o<" + PlainName(type) + ">";
}

}  // namespace

std::string FrameFromSignature(const std::string& signature) {
  // The parameter list is the last top-level "(...)"; what follows it is at
  // most " const" or a ref qualifier.
  size_t close = signature.rfind(')');
  if (close == std::string::npos) return "";
  int depth = 0;
  size_t open = std::string::npos;
  for (size_t i = close + 1; i-- > 0;) {
    if (signature[i] == ')') ++depth;
    else if (signature[i] == '(' && --depth == 0) {
      open = i;
      break;
    }
  }
  if (open == std::string::npos || open == 0) return "";
  std::string name = Trim(std::string_view(signature).substr(0, open));
  // "void f()" never appears in demangled names, but a template's result can:
  // keep what follows the last top-level blank.
  depth = 0;
  size_t nameStart = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<' || name[i] == '(') ++depth;
    else if ((name[i] == '>' || name[i] == ')') && depth > 0) --depth;
    else if (name[i] == ' ' && depth == 0) nameStart = i + 1;
  }
  name = PlainName(name.substr(nameStart));
  if (name.empty()) return "";
  std::string params;
  for (const std::string& p : SplitParameters(std::string_view(signature).substr(open + 1, close - open - 1)))
    if (!p.empty() && p != "void") params += TypeCode(p);
  return name + "%%" + params;
}

RuntimeException::RuntimeException(const std::string& message, int errorNumber)
    : std::runtime_error(message), errorNumber_(errorNumber) {
  void* buffer[kMaxFrames];
  int n = backtrace(buffer, kMaxFrames);
  // The first entry is this constructor.
  if (n > 1) frames_ = std::make_shared<const std::vector<void*>>(buffer + 1, buffer + n);
}

std::vector<std::string> RuntimeException::Stack() const {
  std::vector<std::string> out;
  if (!frames_) return out;
  bool leading = true;
  for (void* address : *frames_) {
    Dl_info info{};
    std::string signature;
    if (dladdr(address, &info) && info.dli_sname) signature = Demangle(info.dli_sname);
    // The constructors of derived exceptions are not where it was raised.
    if (leading && signature.find("Exception::") != std::string::npos) {
      std::string head = signature.substr(0, signature.find('('));
      size_t sep = head.rfind("::");
      std::string method = sep == std::string::npos ? head : head.substr(sep + 2);
      if (method.size() >= 9 && method.compare(method.size() - 9, 9, "Exception") == 0) continue;
    }
    leading = false;
    std::string frame = signature.empty() ? std::string() : FrameFromSignature(signature);
    if (frame.empty()) {
      char text[32];
      std::snprintf(text, sizeof text, "%p", address);
      frame = text;
    }
    out.push_back(frame);
  }
  return out;
}

}  // namespace fw
