#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace zorvi::app {

// Turns SIGTERM, SIGINT and SIGHUP into a `received` signal on the main
// thread. The handler only writes the signal's number to a pipe (the one
// thing a signal handler may safely do); the main loop reads it. One instance
// per process; the signals get their default handling back when it is gone.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up.
    bool installed() const { return m_installed; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPending();

    int m_readEnd {-1};
    bool m_installed {false};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace zorvi::app
