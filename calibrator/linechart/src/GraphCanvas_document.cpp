// GraphCanvas chart documents: the chart's dictionary form, written and read
// as a dictionary XML document in the xmldict dialect.
#include <memory>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/text.h"
#include "linechart/GraphCanvas.h"
#include "xmldict/XMLDictionary.h"

namespace {

// Whether the dictionary holds a value of `type` under `key`.
bool Holds(const fw::Dictionary& d, const char* key, fw::Variant::Type type) {
  return d.HasKey(key) && d.Value(key).GetType() == type;
}

}  // namespace

fw::Dictionary GraphCanvas::dictValue() const {
  fw::Dictionary d;
  d.SetValue("objType", "graphCanvas");
  d.SetValue("axesColor", _axisColor);
  d.SetValue("labelColor", _labelColor);
  d.SetValue("graphName", _graphName);
  d.SetValue("xlabel", _xLabel);
  d.SetValue("ylabel", _yLabel);
  d.SetValue("tickMarks", tickMarks);
  fw::Dictionary sets;
  for (size_t i = 0; i < data.size(); ++i) sets.SetValue(std::to_string(i), SetAt(static_cast<int64_t>(i)).dictValue());
  d.SetValue("sets", sets);
  return d;
}

void GraphCanvas::save(const fw::FolderItem& file) const {
  if (!file.IsValid()) return;
  XMLDictionary::SaveXML(dictValue(), file, false);
}

bool GraphCanvas::load(const fw::FolderItem& file) {
  if (!file.IsValid()) return false;
  fw::Dictionary d;
  if (!XMLDictionary::LoadXML(d, file)) return false;
  using T = fw::Variant::Type;
  if (!Holds(d, "objType", T::Text)) return false;
  if (!fw::EqualsIgnoringCase(d.Value("objType").StringValue(), "graphCanvas")) return false;
  // Everything is checked and every series made before the chart changes,
  // so a damaged document leaves the chart exactly as it was.
  if (!Holds(d, "axesColor", T::Color) || !Holds(d, "labelColor", T::Color) || !Holds(d, "graphName", T::Text) ||
      !Holds(d, "xlabel", T::Text) || !Holds(d, "ylabel", T::Text) || !Holds(d, "tickMarks", T::Integer) ||
      !Holds(d, "sets", T::Dictionary))
    return false;
  const fw::Dictionary sets = d.Value("sets").DictionaryValue();
  std::vector<std::shared_ptr<DataSet>> loaded;
  for (size_t i = 0; i < sets.Count(); ++i) {
    const std::string key = std::to_string(i);
    if (!Holds(sets, key.c_str(), T::Dictionary)) return false;
    try {
      loaded.push_back(std::make_shared<DataSet>(sets.Value(key).DictionaryValue()));
    } catch (const fw::KeyNotFoundException&) {
      return false;
    } catch (const fw::TypeMismatchException&) {
      return false;
    }
  }
  _axisColor = d.Value("axesColor").ColorValue();
  _labelColor = d.Value("labelColor").ColorValue();
  _graphName = d.Value("graphName").StringValue();
  _xLabel = d.Value("xlabel").StringValue();
  _yLabel = d.Value("ylabel").StringValue();
  tickMarks = d.Value("tickMarks").IntegerValue();
  data = std::move(loaded);
  forceUpdate();
  return true;
}
