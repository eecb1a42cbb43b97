// The frame decoder: type codes to entries, a frame to a declaration.
//
// Codes beyond the basic table are read as whole units so that every
// parameter gives one entry in order: "t<Name>" (a structure) and "?<Name>"
// give the name, an integer code directly followed by "<Name>" (an
// enumeration) gives the enumeration's name, "p" gives "Ptr" and "v"
// gives "Variant".
#include "report/RuntimeExceptionExtension.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <utility>

namespace RuntimeExceptionExtension {

namespace {

// A character that is no digit counts as 0 instead of failing, so a damaged code still gives an
// entry: "ix" becomes "int0".
int DigitValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

// Reads "<Name>" starting at codes[i] == '<'; returns false when ">" never comes.
bool ReadBracketed(const std::string& codes, size_t& i, std::string& name) {
  // The index moves only on success, and then it rests on ">" so that the caller's own ++i steps
  // past it. For "<Mode>" at 0, close is 5 and the name is the 4 characters from 1. On failure
  // both i and name are untouched.
  size_t close = codes.find('>', i);
  if (close == std::string::npos) return false;
  name = codes.substr(i + 1, close - i - 1);
  i = close;
  return true;
}

std::string Join(const std::vector<std::string>& items, const char* sep) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
  return out;
}

void RemoveAll(std::string& s, char c) { std::erase(s, c); }

}  // namespace

// Markers come before the entry they describe, so the loop only notes the index of that coming
// entry and the two loops at the end change the texts. "&i4b" notes 0 in byRef, collects "int32"
// and "boolean", and ends as "byref int32", "boolean". Characters that are no known code are
// passed over without an entry.
std::vector<std::string> ParseParams(const std::string& codes) {
  std::vector<std::string> entries;
  std::vector<std::pair<size_t, int>> arrays;
  std::vector<size_t> byRef;
  for (size_t i = 0; i < codes.size(); ++i) {
    char c = codes[i];
    switch (c) {
      case 'b': entries.push_back("boolean"); break;
      case 's': entries.push_back("string"); break;
      case 'c': entries.push_back("color"); break;
      case 'p': entries.push_back("Ptr"); break;
      case 'v': entries.push_back("Variant"); break;
      // The current size is the index the next pushed entry will get.
      case '&': byRef.push_back(entries.size()); break;
      case 'i':
      case 'u': {
        // At the end of the codes the integer state never completes.
        if (i + 1 >= codes.size()) break;
        ++i;
        // The digit is a size in bytes and the entry shows bits: "i4" gives 8 * 4, "int32", and
        // "u1" gives "uint8".
        std::string entry = std::string(c == 'u' ? "uint" : "int") + std::to_string(8 * DigitValue(codes[i]));
        std::string enumName;
        // A separate index keeps i on the size digit when no closed name follows; the integer
        // entry then stands. With "i4<Mode>" the name replaces "int32" and i moves to ">".
        size_t j = i + 1;
        if (j < codes.size() && codes[j] == '<' && ReadBracketed(codes, j, enumName)) {
          entry = enumName;
          i = j;
        }
        entries.push_back(entry);
        break;
      }
      case 'f':
        if (i + 1 >= codes.size()) break;
        ++i;
        // A size other than 4 or 8 is consumed but adds no entry.
        if (codes[i] == '4') entries.push_back("single");
        else if (codes[i] == '8') entries.push_back("double");
        break;
      case 'A':
        if (i + 1 >= codes.size()) break;
        ++i;
        // The digit is the number of dimensions, kept with the index of the entry it will belong
        // to.
        arrays.emplace_back(entries.size(), DigitValue(codes[i]));
        break;
      case 'o': {
        // "<" is passed over wherever it stands inside a class name.
        std::string name;
        size_t j = i + 1;
        for (; j < codes.size() && codes[j] != '>'; ++j)
          if (codes[j] != '<') name += codes[j];
        // Without a closing ">" no entry is added, and i = j then puts the index at the end, which
        // finishes the loop.
        if (j < codes.size()) entries.push_back(name);
        i = j;
        break;
      }
      case 't':
      case '?': {
        std::string name;
        size_t j = i + 1;
        if (j < codes.size() && codes[j] == '<') {
          if (!ReadBracketed(codes, j, name)) {
            // An unclosed name ends the decoding here, so its letters are not read as type codes.
            // The entries found so far are kept.
            i = codes.size();
            break;
          }
          entries.push_back(name);
          i = j;
        }
        break;
      }
      default: break;
    }
  }
  for (const auto& [pos, dims] : arrays) {
    // A marker with nothing after it noted an index equal to the number of entries; the check
    // turns that into an exception instead of an access past the vector.
    if (pos >= entries.size()) throw fw::OutOfBoundsException("ParseParams: array marker past the last entry");
    // One comma fewer than there are dimensions: 1 gives "()", 3 gives "(,,)". The test for dims >
    // 1 keeps 0 from becoming a negative count.
    entries[pos] += "(" + std::string(dims > 1 ? dims - 1 : 0, ',') + ")";
  }
  for (size_t pos : byRef) {
    if (pos >= entries.size()) throw fw::OutOfBoundsException("ParseParams: reference marker past the last entry");
    entries[pos] = "byref " + entries[pos];
  }
  return entries;
}

// Splits the frame at "%", decodes result and parameters with ParseParams, then lets marker
// characters in the name decide the wording and strips them. "App.Event_Close%%o<App>" has an
// empty result, so it is a "Sub"; its only parameter equals the "App" before the dot and is
// dropped, which gives "Sub App.Event_Close()".
std::string CleanMangledFunction(const std::string& frame) {
  // These are compared whole, before any decoding. The first has all three fields and would
  // otherwise come out as a declaration.
  if (frame == "fw._RuntimeRegisterAppObject%%o<Application>" || frame == "_NewAppInstance" ||
      frame == "_Main" || frame == "% main" || frame == "fw._RuntimeRun")
    return "";
  try {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
      size_t sep = frame.find('%', start);
      // Empty fields are kept, since an empty result between two "%" must still hold position 1.
      fields.push_back(frame.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
      if (sep == std::string::npos) break;
      start = sep + 1;
    }
    if (fields.size() < 3) return "";
    std::string name = fields[0];
    std::string result;
    bool hasResult = false;
    if (!fields[1].empty()) {
      std::vector<std::string> r = ParseParams(fields[1]);
      // A result field that is present but decodes to nothing drops the whole frame, so a function
      // is never shown as a "Sub".
      if (r.empty()) return "";
      result = r.back();
      hasResult = true;
    }
    std::vector<std::string> params = ParseParams(fields[2]);
    if (name.find('$') != std::string::npos) {
      // Like the two checks below, this guards front() and back(), which are undefined on an empty
      // vector.
      if (params.empty()) return "";
      params.front() = "extends " + params.front();
      RemoveAll(name, '$');
    } else if (!params.empty() && name.substr(0, name.find('.')) == params.front()) {
      params.erase(params.begin());
    }
    if (name.find('=') != std::string::npos) {
      if (params.empty()) return "";
      // Runs after the owner was removed, so the last entry is a real argument:
      // "Box.Width=%%o<Box>i4" gives "Sub Box.Width( assigns int32 )".
      params.back() = "assigns " + params.back();
      RemoveAll(name, '=');
    }
    if (name.find('*') != std::string::npos) {
      if (params.empty()) return "";
      params.back() = "paramarray " + params.back();
      RemoveAll(name, '*');
    }
    std::string kind = hasResult ? "Function" : "Sub";
    if (name.find('#') != std::string::npos) {
      // Replaces either kind, yet a result is still appended as " as ...".
      kind = "Event";
      RemoveAll(name, '#');
    }
    std::string text = kind + " " + name + (params.empty() ? "()" : "( " + Join(params, ", ") + " )");
    if (hasResult) text += " as " + result;
    return text;
  } catch (...) {
    // Reached for instance when ParseParams throws on a marker without an entry, as in "X%%&".
    return "";
  }
}

std::vector<std::string> CleanStack(const fw::RuntimeException* err) {
  if (!err) throw fw::NilObjectException("CleanStack: no exception");
  std::vector<std::string> out;
  for (const std::string& frame : err->Stack()) {
    std::string clean = CleanMangledFunction(frame);
    if (!clean.empty()) out.push_back(std::move(clean));
  }
  return out;
}

std::string Type(const std::exception& err) {
  // Through a reference to a polymorphic class typeid gives the object's actual class, not
  // std::exception.
  const char* mangled = typeid(err).name();
  if (!mangled || !*mangled) return "";
  int status = 0;
  // With no buffer passed in, the text is allocated with malloc and belongs to this function,
  // hence the std::free once it is copied. A failure returns null, so the early return leaves
  // nothing to free.
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  if (status != 0 || !text) return "";
  std::string name(text);
  std::free(text);
  // Only a leading "fw::" goes: "fw::NilObjectException" becomes "NilObjectException", while
  // "a::b" becomes "a.b".
  if (name.rfind("fw::", 0) == 0) name.erase(0, 4);
  std::string dotted;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

}  // namespace RuntimeExceptionExtension
