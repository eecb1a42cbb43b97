/*
 * Builds the XML of a run's results section by section and answers questions about such a
 * document. New makes the root; each section writer then appends one element to the end of that
 * root through the helper Section, so the order of calls is the order in the document. All state
 * is in the document passed in, and calling a writer twice gives two sections. The readers look
 * for the root themselves and also accept a document that has none.
 */
#include "analysis_document/ResultDocument.h"

#include <algorithm>

#include "analysis_app/Utils.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "fw/format.h"
#include "fw/thread.h"
#include "report/ShareInfoElements.h"

namespace ResultDocument {

namespace {

using ShareInfo::AddElement;
using ShareInfo::AddTextElement;

// Appends without looking for a section of the same name. The root must exist already, so New
// comes before any writer.
fw::XmlNode Section(fw::XmlDocument& doc, const std::string& name) {
  fw::XmlNode root = doc.DocumentElement();
  return AddElement(doc, root, name);
}

void AddXYZ(fw::XmlDocument& doc, fw::XmlNode& parent, const std::string& name, const XYZColor& c) {
  AddTextElement(doc, parent, name, Utils::XYZ2Str(c));
}

}  // namespace

std::shared_ptr<fw::XmlDocument> New(const std::string& displayName) {
  auto doc = std::make_shared<fw::XmlDocument>();
  fw::XmlNode root = doc->AppendChild(doc->CreateElement("PXR"));
  AddTextElement(*doc, root, "Version", kVersion);
  AddTextElement(*doc, root, "DisplayName", displayName);
  return doc;
}

void AddGamut(fw::XmlDocument& doc, const XYZColor& black, const XYZColor& red, const XYZColor& green,
              const XYZColor& blue, const XYZColor& white) {
  fw::XmlNode gamut = Section(doc, pxr::PXR_Strings1::kXMLGamutElementName());
  AddXYZ(doc, gamut, "black", black);
  // White is the last parameter but the second element written, so the calls here do not follow
  // the parameter order.
  AddXYZ(doc, gamut, "white", white);
  AddXYZ(doc, gamut, "red", red);
  AddXYZ(doc, gamut, "green", green);
  AddXYZ(doc, gamut, "blue", blue);
}

std::string UniformityTitle(int k) {
  // The grey level runs from 128 to 255 in three equal steps and is given as a share of 255. For k
  // = 2 it is 128 + 84.67 = 212.67, or 83.4 percent, shown as 83; for k = 0 it is 128, or 50.2
  // percent, shown as 50. The 127.0 keeps the division from being cut to whole numbers.
  const double percent = (128 + k * 127.0 / 3) * 100 / 255;
  return pxr::PXR_Strings1::kReportUniformityForIRE() + " " + fw::Format(percent, "#0") + "%";
}

void AddUniformity(fw::XmlDocument& doc, const UniformityLevels& levels) {
  fw::XmlNode uniformity = Section(doc, "uniformity");
  // The brightest level comes first. The index has to be signed, because the loop ends when it
  // goes below 0.
  for (int k = 3; k >= 0; --k) {
    fw::XmlNode bright = AddElement(doc, uniformity, "bright");
    AddTextElement(doc, bright, "title", UniformityTitle(k));
    for (const XYZColor& cell : levels[k]) {
      AddXYZ(doc, bright, "lum", cell);
      // Other handlers can run during a yield while the section is half written, so the document
      // and the values passed by reference must stay alive and unchanged until the writer returns.
      fw::Thread::Yield();
    }
    fw::Thread::Yield();
  }
}

void AddTone(fw::XmlDocument& doc, const std::vector<std::string>& titles,
             const std::vector<std::vector<XYZColor>>& sets) {
  fw::XmlNode tone = Section(doc, "tone");
  for (size_t i = 0; i < sets.size(); ++i) {
    fw::XmlNode set = AddElement(doc, tone, "set");
    // A missing title still gives a "title" element with empty text, whereas a missing reading in
    // the writers below gives no element.
    AddTextElement(doc, set, "title", i < titles.size() ? titles[i] : std::string());
    for (const XYZColor& step : sets[i]) {
      AddXYZ(doc, set, "lum", step);
      fw::Thread::Yield();
    }
    fw::Thread::Yield();
  }
}

void AddContrast(fw::XmlDocument& doc, const std::vector<XYZColor>& black, const std::vector<XYZColor>& white) {
  fw::XmlNode contrast = Section(doc, "contrast");
  // The black readings set the number of entries, so a white beyond the last black is not written.
  for (size_t i = 0; i < black.size(); ++i) {
    fw::XmlNode meas = AddElement(doc, contrast, "meas");
    AddXYZ(doc, meas, "black", black[i]);
    if (i < white.size()) AddXYZ(doc, meas, "white", white[i]);
    fw::Thread::Yield();
  }
}

void AddOSD(fw::XmlDocument& doc, const std::vector<std::string>& names, const std::vector<XYZColor>& black,
            const std::vector<XYZColor>& white) {
  fw::XmlNode osd = Section(doc, "osd");
  for (size_t i = 0; i < names.size(); ++i) {
    fw::XmlNode meas = AddElement(doc, osd, "meas");
    AddTextElement(doc, meas, "title", names[i]);
    // Each list is checked by itself, so a preset can have a white reading without a black one.
    if (i < black.size()) AddXYZ(doc, meas, "black", black[i]);
    if (i < white.size()) AddXYZ(doc, meas, "white", white[i]);
    fw::Thread::Yield();
  }
}

void AddColorAccuracy(fw::XmlDocument& doc, const std::vector<AccuracySample>& samples) {
  double minimum = 999999, maximum = -1, sum = 0;
  // A first pass is needed because the aggregates stand before the samples in the section. The
  // section is created only after this pass, so a handler that runs during these yields does not
  // find it unfinished.
  for (const AccuracySample& s : samples) {
    minimum = std::min(minimum, s.deltaE);
    maximum = std::max(maximum, s.deltaE);
    sum += s.deltaE;
    fw::Thread::Yield();
  }
  // Without this line the start values 999999 and -1 would be written as results. The average has
  // its own check, which avoids dividing 0 by 0.
  if (samples.empty()) minimum = maximum = 0;
  const double average = samples.empty() ? 0 : sum / static_cast<double>(samples.size());
  fw::XmlNode accuracy = Section(doc, "coloraccuracy");
  AddTextElement(doc, accuracy, "min", Utils::DeltaE2Str(minimum));
  AddTextElement(doc, accuracy, "max", Utils::DeltaE2Str(maximum));
  AddTextElement(doc, accuracy, "avg", Utils::DeltaE2Str(average));
  for (const AccuracySample& s : samples) {
    fw::XmlNode sample = AddElement(doc, accuracy, "sample");
    AddTextElement(doc, sample, "name", s.name);
    AddTextElement(doc, sample, "oLab", Utils::Lab2Str(s.reference));
    AddTextElement(doc, sample, "mLab", Utils::Lab2Str(s.measured));
    AddTextElement(doc, sample, "deltaE", Utils::DeltaE2Str(s.deltaE));
    AddTextElement(doc, sample, "mRGB", Utils::RGB2Str(s.rgb));
    fw::Thread::Yield();
  }
}

fw::XmlNode Root(const fw::XmlDocument& doc) {
  // Nodes that are not elements, such as a comment in front of the root, are passed over.
  for (fw::XmlNode n = doc.AsNode().FirstChild(); !n.IsNull(); n = n.NextSibling())
    if (n.GetType() == fw::XmlNode::Type::Element) return n;
  return {};
}

std::string VersionText(const fw::XmlDocument& doc) {
  const fw::XmlNode root = Root(doc);
  // A null root starts the loop with a null node, so a document without a root also ends at the
  // default below.
  for (fw::XmlNode n = root.IsNull() ? fw::XmlNode() : root.FirstChild(); !n.IsNull(); n = n.NextSibling())
    if (n.GetType() == fw::XmlNode::Type::Element && n.Name() == "Version") {
      const fw::XmlNode text = n.FirstChild();
      // An empty "Version" gives an empty text, not "1". The default is only for a document that
      // has no such element.
      return text.IsNull() ? std::string() : text.Value();
    }
  return "1";
}

// Only the number at the start of the text counts, so "2abc" is version 2, while "2.9" is not
// equal to 2 and gives 1.
int Version(const fw::XmlDocument& doc) { return fw::Val(VersionText(doc)) == 2 ? 2 : 1; }

bool HasTestSection(const fw::XmlDocument& doc) {
  const fw::XmlNode root = Root(doc);
  // Only the root's own children are looked at, and their names are not checked against a list of
  // tests. An empty section such as "<osd/>" therefore counts as well.
  for (fw::XmlNode n = root.IsNull() ? fw::XmlNode() : root.FirstChild(); !n.IsNull(); n = n.NextSibling())
    if (n.GetType() == fw::XmlNode::Type::Element && n.Name() != "Version" && n.Name() != "DisplayName") return true;
  return false;
}

}  // namespace ResultDocument
