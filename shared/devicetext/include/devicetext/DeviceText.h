// Texts that come from devices: a display's name from its EDID, a
// colorimeter's serial number and version from its USB replies. They are
// bytes without a declared encoding, so before they go into a file they are
// made into valid UTF-8 and, for XML, into characters XML 1.0 allows. Every
// routine leaves an ordinary ASCII or UTF-8 name exactly as it was.
#pragma once

#include <string>
#include <string_view>

namespace DeviceText {

// The bytes read as UTF-8: valid sequences are kept, each byte of an
// invalid, overlong, surrogate or cut-off sequence becomes U+FFFD.
std::string FromUTF8(std::string_view bytes);

// Valid UTF-8 is kept as it is; any other text is read as Latin-1, one
// character per byte.
std::string FromUTF8OrLatin1(std::string_view bytes);

// Valid UTF-8 (FromUTF8) without the characters XML 1.0 forbids: the
// controls other than tab, line feed and carriage return, U+FFFE and
// U+FFFF. The rule of every XML file written (fw::XmlCharacters).
std::string XmlCharacters(std::string_view text);

// Valid UTF-8 without control characters (U+0000 to U+001F, U+007F to
// U+009F), so that the text can be part of a file name.
std::string WithoutControls(std::string_view text);

}  // namespace DeviceText
