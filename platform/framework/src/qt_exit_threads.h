// Qt's own threads that end only as the process exits (qt_exit_threads.cpp):
// each is waited for at exit, a bounded real time, until it has left the
// process, so that nothing later in the exit finds its thread data held by a
// thread on its way out.
#pragma once

namespace fw::detail {

// Whether Qt's D-Bus thread is in the process.
bool BusThreadRunning();
// Has the exit wait until Qt's D-Bus thread has gone. Call it before the
// first D-Bus connection of the process (once is enough; later calls do
// nothing): every place that makes an application object or reaches a bus
// through Qt does.
void WaitForBusThreadAtExit();

}  // namespace fw::detail
