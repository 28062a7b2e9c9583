#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM (a logout, `kill`), SIGHUP (the terminal closed) and SIGINT (Ctrl+C)
// as a Qt signal on the main thread. The handler itself does only what is
// safe in a handler: it writes the signal's number to one end of a socket
// pair; a QSocketNotifier on the other end reads it in the event loop, where
// the editor may write files and quit.
class SignalQuit : public QObject {
    Q_OBJECT
public:
    // Installs the handlers. One object at a time; a second one installs nothing.
    explicit SignalQuit(QObject* parent = nullptr);
    // Puts the default handlers back.
    ~SignalQuit() override;

signals:
    // One of the three signals arrived (its number).
    void received(int signal);

private:
    void Read();

    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};
