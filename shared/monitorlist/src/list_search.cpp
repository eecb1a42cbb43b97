// The list text is an XML document whose root's child elements are read in
// document order: "VIDbyDevID" (the vendor-code table, a later one replacing
// an earlier) and "Display" (one model); element names, like the numbers,
// compare without letter case. An entry matches when its "VID" and
// "PID" children carry the numbers looked for; reading an entry stops at the
// first of the two that differs. Every entry starts with empty make, model,
// type and sensor mode, so a match answers only its own values.
#include "list_search.h"

#include "fw/exceptions.h"
#include "fw/text.h"
#include "fw/xml.h"
#include "monitorlist/MonitorList.h"

namespace MonitorList {

namespace {

constexpr size_t kVendorCodeLength = 3;

// The element's value: the text of its first child when that is a text node.
std::string ElementValue(const fw::XmlNode& element) {
  const fw::XmlNode first = element.FirstChild();
  return first.GetType() == fw::XmlNode::Type::Text ? first.Value() : std::string();
}

}  // namespace

fw::Dictionary LoadVIDbyDevID(const fw::XmlNode& element) {
  fw::Dictionary table;
  for (fw::XmlNode child = element.FirstChild(); child.GetType() != fw::XmlNode::Type::Null;
       child = child.NextSibling()) {
    if (child.GetType() != fw::XmlNode::Type::Element) continue;
    const std::string value = ElementValue(child);
    const size_t slash = value.find('/');
    if (slash == std::string::npos) continue;
    const size_t next = value.find('/', slash + 1);
    const std::string code = value.substr(0, slash);
    const std::string number = value.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    if (code.empty() || number.empty()) continue;
    table.SetValue(code, number);
  }
  return table;
}

namespace internal {

ListAnswer SearchList(const std::string& text, const std::string& deviceID, const std::string& vidIn,
                      const std::string& pidIn) {
  ListAnswer answer;
  fw::XmlDocument document;
  document.SetPreserveWhitespace(true);  // values are used as they stand
  try {
    document.LoadXml(text);
  } catch (const fw::XMLException& e) {
    answer.fault = ListAnswer::Fault::NotXml;
    answer.xmlError = e.ErrorNumber();
    return answer;
  }

  try {
    std::string vid = vidIn, pid = pidIn;
    bool haveTable = false;
    fw::Dictionary table;
    const fw::XmlNode root = document.DocumentElement();
    for (fw::XmlNode element = root.FirstChild(); element.GetType() != fw::XmlNode::Type::Null;
         element = element.NextSibling()) {
      if (element.GetType() != fw::XmlNode::Type::Element) continue;
      const std::string name = element.Name();
      if (fw::EqualsIgnoringCase(name, "VIDbyDevID")) {
        table = LoadVIDbyDevID(element);
        haveTable = true;
        continue;
      }
      if (!fw::EqualsIgnoringCase(name, "Display")) continue;

      if (!deviceID.empty() && vid.empty() && pid.empty()) {
        // A device id is a three-letter vendor code and the product code;
        // a shorter one names no display (and has no product part to take).
        if (deviceID.size() < kVendorCodeLength) return answer;
        if (!haveTable) {
          answer.fault = ListAnswer::Fault::NoVendorTable;
          return answer;
        }
        // KeyNotFoundException for a code the table lacks.
        vid = table.Value(deviceID.substr(0, kVendorCodeLength)).StringValue();
        pid = deviceID.substr(kVendorCodeLength);
      }

      std::string make, model, type, sensorMode;
      bool vidMatched = false, pidMatched = false;
      for (fw::XmlNode field = element.FirstChild(); field.GetType() != fw::XmlNode::Type::Null;
           field = field.NextSibling()) {
        if (field.GetType() != fw::XmlNode::Type::Element) continue;
        const std::string key = field.Name();
        const std::string value = ElementValue(field);
        if (fw::EqualsIgnoringCase(key, "VID")) {
          if (!fw::EqualsIgnoringCase(value, vid)) break;
          vidMatched = true;
        } else if (fw::EqualsIgnoringCase(key, "PID")) {
          if (!fw::EqualsIgnoringCase(value, pid)) break;
          pidMatched = true;
        } else if (fw::EqualsIgnoringCase(key, "Make")) {
          make = value;
        } else if (fw::EqualsIgnoringCase(key, "Model")) {
          model = value;
        } else if (fw::EqualsIgnoringCase(key, "Type")) {
          type = value;
        } else if (fw::EqualsIgnoringCase(key, "SensorMode")) {
          sensorMode = value;
        }
      }
      if (!(vidMatched && pidMatched)) continue;

      const std::string where = deviceID + ") (" + vid + "/" + pid + ")";
      const std::pair<const std::string*, const char*> required[] = {
          {&make, "Make"}, {&model, "Model"}, {&type, "Type"}, {&sensorMode, "SensorMode"}};
      for (const auto& [value, label] : required) {
        if (value->empty()) answer.diagnostics.push_back(std::string("MonitorList.Lookup - ") + label + " key missing. (" + where);
      }
      answer.make = make;
      answer.model = model;
      answer.sensorMode = LeadingInteger(sensorMode);
      return answer;
    }
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception&) {
    answer = ListAnswer{};
    answer.fault = ListAnswer::Fault::Uncaught;
  }
  return answer;
}

}  // namespace internal
}  // namespace MonitorList
