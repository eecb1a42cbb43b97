#include "fw/text.h"

#include <QString>

namespace fw {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return Q(a).compare(Q(b), Qt::CaseInsensitive) == 0;
}

bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return Q(text).startsWith(Q(prefix), Qt::CaseInsensitive);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return Q(text).endsWith(Q(suffix), Qt::CaseInsensitive);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return Q(text).contains(Q(part), Qt::CaseInsensitive);
}

std::string Lowercase(std::string_view text) { return Q(text).toLower().toStdString(); }

std::string Trim(std::string_view text) { return Q(text).trimmed().toStdString(); }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace fw
