#pragma once

// Localised texts: every user-visible text of the applications is a constant
// of a text module, looked up at the moment of use by its key ("Module.Name")
// in the language the application runs in, with its English default as the
// fallback. The getters themselves are declared in the module headers
// (texts/STRs.h, texts/Vask3_10_Strings.h, ...), one function per constant.
//
// Getters fill no placeholder ("#1", "%1%", "{P}", "%s" ... come back as they
// are), trim nothing and keep no cache. Texts are data: none is ever run as a
// command or handed to a shell (HistoryStrings::IDS_Hostname included: the
// computer's name comes from the system, not from running that text).

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace texts {

// Acceptance test for a looked-up text; a text that fails it is replaced by
// the constant's English default.
using Check = bool (*)(std::string_view text);

// One constant of a text module.
struct Constant {
    std::string_view key;      // "Module.Name"
    std::string_view english;  // English default (UTF-8); empty for a forwarder
    int target;                // forwarder: index of its target in Constants(); else -1
    Check check;               // nullptr when every text is accepted
    std::string (*get)(std::string_view language);  // the getter (text constants)
    std::string (*forward)();                       // the forwarder (forwarders)
};

struct Module {
    std::string_view name;
    std::span<const Constant> constants;  // in declaration order
};

// Every constant of every module, in module and declaration order.
std::span<const Constant> Constants();
std::span<const Module> Modules();

std::string_view ModuleOf(const Constant& c);
std::string_view NameOf(const Constant& c);
bool IsForwarder(const Constant& c);
// The constant with this key, or nullptr.
const Constant* Find(std::string_view key);
// The English text a constant gives: its own default, or its target's.
std::string_view EnglishOf(const Constant& c);

// The one place where texts are looked up: key, English default and language
// (a locale code such as "fr" or "zh_CN"; empty for the language the
// application runs in). Returns the stored translation, else the default.
std::string Lookup(std::string_view key, std::string_view english, std::string_view language);

// The getter rule: looks the constant's key up with its English default and
// the given language and returns the result unchanged, unless the constant's
// acceptance test rejects it. A forwarder is never looked up under its own
// key: it yields its target's text for the empty language.
std::string Get(const Constant& c, std::string_view language);

// Acceptance tests of the constants that name a file or a code.
// A plain file name: not empty, not "." or "..", no "/" and no NUL.
bool IsPlainFileName(std::string_view text);
// Exactly three capital letters A to Z, such as "ENU" or "FRA".
bool IsLanguageCode(std::string_view text);

// text-dump form of a text: CR, LF, backslash and every other control or
// non-ASCII character escaped as \r, \n, \\ and \uXXXX (UTF-16 units).
std::string EscapeForDump(std::string_view text);
// Writes "key<TAB>escaped English text" for every constant, one a line, in
// module and declaration order; a forwarder shows the text it yields. The
// modules of `more` (an application's own, which join no shared table)
// follow the shared ones, in the order given.
void Dump(std::ostream& out, std::span<const Module* const> more = {});

}  // namespace texts
