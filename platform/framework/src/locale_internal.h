// The user's number notation, shared by fw's number formatting, number
// reading, text-field masks and date texts; not part of the public interface.
#pragma once

#include <QLocale>

namespace fw::detail {

// The locale that SetUserLocale chose, else the system's.
QLocale UserLocale();

}  // namespace fw::detail
