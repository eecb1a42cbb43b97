// The launcher-entry badge: the signal com.canonical.Unity.LauncherEntry
// Update(application URI, {"count": int64, "count-visible": bool}) on the
// session bus. Docks that honour it show the count on the entry whose desktop
// file the URI names; a bus nobody listens on drops the signal, and without a
// bus nothing is sent.
#include "fw/badge.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <string>

#include "qt_exit_threads.h"

namespace fw {
namespace detail {
namespace {

constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
constexpr const char* kPath = "/com/tavrel/LauncherEntry";

class LauncherEntryBadge : public BadgeService {
 public:
  LauncherEntryBadge(const std::string& busAddress, const std::string& desktopId)
      : busAddress_(busAddress), desktopId_(desktopId) {}
  ~LauncherEntryBadge() override {
    if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
  }

  void SetBadgeLabel(const std::string& label) override {
    label_ = label;
    Send();
  }
  void SetShowsApplicationBadge(bool shows) override {
    shows_ = shows;
    Send();
  }

 private:
  // The protocol carries a number only: a label that is not a whole decimal
  // number shows no count.
  void Send() {
    int64_t count = 0;
    const char* end = label_.data() + label_.size();
    const bool numeric = !label_.empty() && std::from_chars(label_.data(), end, count).ptr == end;
    QDBusConnection bus = Connection();
    if (!bus.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, "Update");
    QVariantMap properties;
    properties.insert("count", QVariant::fromValue<qint64>(numeric ? count : 0));
    properties.insert("count-visible", shows_ && numeric);
    signal << ApplicationUri() << properties;
    bus.send(signal);
  }

  QString ApplicationUri() const {
    QString id = QString::fromStdString(desktopId_);
    if (id.isEmpty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      id = QGuiApplication::desktopFileName();
    if (id.isEmpty()) id = QCoreApplication::applicationName();
    if (!id.endsWith(".desktop")) id += ".desktop";
    return "application://" + id;
  }

  QDBusConnection Connection() {
    WaitForBusThreadAtExit();
    if (busAddress_.empty()) return QDBusConnection::sessionBus();
    if (connectionName_.isEmpty()) {
      static std::atomic<int> serial{0};
      connectionName_ = QString("fw-badge-%1").arg(++serial);
      QDBusConnection::connectToBus(QString::fromStdString(busAddress_), connectionName_);
    }
    return QDBusConnection(connectionName_);
  }

  std::string busAddress_, desktopId_;
  QString connectionName_;
  std::string label_;
  bool shows_ = false;
};

}  // namespace

std::shared_ptr<BadgeService> MakeLauncherEntryBadge(const std::string& busAddress, const std::string& desktopId) {
  return std::make_shared<LauncherEntryBadge>(busAddress, desktopId);
}

}  // namespace detail
}  // namespace fw
