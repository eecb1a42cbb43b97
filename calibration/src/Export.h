// The library builds with hidden visibility; these are the symbols it exports.
#pragma once

#define LUMTRA_EXPORT __attribute__((visibility("default")))
