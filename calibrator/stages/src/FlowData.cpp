/*
 * Reads typed values out of the JSON flow data, giving the caller's default when a key is absent
 * or holds an unsuitable type.
 */
#include "stages/FlowData.h"

#include <cmath>

namespace FlowData {

int64_t LookupInteger(const fw::JSONItem& data, const std::string& key, int64_t defaultValue) {
  const fw::Variant value = data.Lookup(key, fw::Variant());
  switch (value.GetType()) {
    case fw::Variant::Type::Integer: return value.IntegerValue();
    case fw::Variant::Type::Boolean: return value.BooleanValue() ? 1 : 0;
    case fw::Variant::Type::Double: {
      const double d = value.DoubleValue();
      // Drops the fraction towards zero: 2.9 gives 2, -2.9 gives -2. NaN, infinities and
      // magnitudes from 9.0e18 up take the default, since casting a double outside int64_t's range
      // is undefined.
      if (std::isfinite(d) && std::fabs(d) < 9.0e18) return static_cast<int64_t>(std::trunc(d));
      return defaultValue;
    }
    default: return defaultValue;
  }
}

bool LookupBoolean(const fw::JSONItem& data, const std::string& key, bool defaultValue) {
  const fw::Variant value = data.Lookup(key, fw::Variant());
  return value.GetType() == fw::Variant::Type::Boolean ? value.BooleanValue() : defaultValue;
}

fw::JSONItem ChildObject(fw::JSONItem data, const std::string& key) {
  const fw::Variant value = data.Lookup(key, fw::Variant());
  if (value.GetType() == fw::Variant::Type::JSON) {
    fw::JSONItem child = data.Child(key);
    if (!child.IsArray()) return child;
  }
  fw::JSONItem fresh;
  // Whatever else stood under the key, an array included, is overwritten.
  data.SetValue(key, fw::Variant(fresh));
  return fresh;
}

}  // namespace FlowData
