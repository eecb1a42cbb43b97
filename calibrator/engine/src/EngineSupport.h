// Small conversions the engine's steps share.
#pragma once

#include <string>

#include "colour/types.h"
#include "globals/PluginClasses.h"

namespace engine_support {

// A reading as the colour maths take it, and back.
inline ::XYZColor Colour(const plugins::XYZColor& c) { return ::XYZColor{c.X, c.Y, c.Z}; }
inline plugins::XYZColor ToReading(const ::XYZColor& c) { return plugins::XYZColor{c.X, c.Y, c.Z}; }

// Replaces every occurrence of `from` (not empty) in `text`.
inline void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace engine_support
