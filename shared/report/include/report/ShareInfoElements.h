// The element helpers of ShareInfo that build XML trees element by element:
// the diagnostic report record and the analysis result document use them.
#pragma once

#include <string>

#include "fw/xml.h"

namespace ShareInfo {

// Appends an empty element named `name` as the last child of parent.
fw::XmlNode AddElement(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name);

// Appends an element whose only child is a text node holding value. The value
// is read as UTF-8 (invalid bytes become U+FFFD) and characters XML 1.0 does
// not allow are left out, so texts from outside never spoil the document.
void AddTextElement(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, const std::string& value);

// Copies node (attributes and all descendants) into doc and appends the copy
// as the last child of doc's root element.
void AppendXML(fw::XmlDocument& doc, const fw::XmlNode& node);

// value as valid UTF-8 without the characters XML 1.0 forbids.
std::string XmlSafeText(const std::string& value);

}  // namespace ShareInfo
