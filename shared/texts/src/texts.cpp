// The getter rule shared by every text module, the acceptance tests of the
// texts that name files or codes, and the text-dump listing.

#include "texts/texts.h"

#include <cstdint>
#include <ostream>

#include "utf8/utf8.h"

namespace texts {

std::string_view ModuleOf(const Constant& c) { return c.key.substr(0, c.key.find('.')); }

std::string_view NameOf(const Constant& c) { return c.key.substr(c.key.find('.') + 1); }

bool IsForwarder(const Constant& c) { return c.target >= 0; }

const Constant* Find(std::string_view key) {
    for (const Constant& c : Constants())
        if (c.key == key) return &c;
    return nullptr;
}

std::string_view EnglishOf(const Constant& c) {
    return IsForwarder(c) ? Constants()[static_cast<std::size_t>(c.target)].english : c.english;
}

std::string Get(const Constant& c, std::string_view language) {
    if (IsForwarder(c)) return Get(Constants()[static_cast<std::size_t>(c.target)], {});
    std::string text = Lookup(c.key, c.english, language);
    if (c.check != nullptr && !c.check(text)) return std::string(c.english);
    return text;
}

bool IsPlainFileName(std::string_view text) {
    if (text.empty() || text == "." || text == "..") return false;
    return text.find('/') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

bool IsLanguageCode(std::string_view text) {
    if (text.size() != 3) return false;
    for (char ch : text)
        if (ch < 'A' || ch > 'Z') return false;
    return true;
}

namespace {

void AppendUnit(std::string& out, std::uint32_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at text[i] and moves i past it. A byte that
// does not start a complete sequence stands for itself.
std::uint32_t DecodeAt(std::string_view text, std::size_t& i) {
    std::size_t length = 0;
    const char32_t cp = utf8::Decode(text, i, length);
    const auto b0 = static_cast<unsigned char>(text[i]);
    i += length;
    return cp == utf8::kInvalid ? b0 : cp;
}

}  // namespace

std::string EscapeForDump(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            if (b == '\\') out += '\\';
            out += static_cast<char>(b);
            ++i;
        } else if (b == '\r') {
            out += "\\r";
            ++i;
        } else if (b == '\n') {
            out += "\\n";
            ++i;
        } else {
            const std::uint32_t cp = DecodeAt(text, i);
            if (cp > 0xFFFF) {
                AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
                AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                AppendUnit(out, cp);
            }
        }
    }
    return out;
}

void Dump(std::ostream& out, std::span<const Module* const> more) {
    for (const Constant& c : Constants()) out << c.key << '\t' << EscapeForDump(EnglishOf(c)) << '\n';
    for (const Module* m : more)
        for (const Constant& c : m->constants) out << c.key << '\t' << EscapeForDump(c.english) << '\n';
}

}  // namespace texts
