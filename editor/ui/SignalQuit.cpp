/*
 * Carries signals from the handler to the event loop through a socket pair: onSignal writes a byte
 * to pair[0], the notifier watches pair[1], and Read emits received for each byte.
 */
#include "SignalQuit.h"

#include <QSocketNotifier>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// At file scope because a signal handler is given no object; -1 means that no SignalQuit is
// active.
int pair[2] = {-1, -1};
const int handled[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int signal)
{
    // write may change errno under the code that was interrupted.
    int saved = errno;
    unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: a full pipe drops the repeat, never blocks the handler.
    [[maybe_unused]] ssize_t written = ::write(pair[0], &number, 1);
    errno = saved;
}

} // namespace

SignalQuit::SignalQuit(QObject* parent) : QObject(parent)
{
    if (pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    installed_ = true;
    notifier_ = new QSocketNotifier(pair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalQuit::Read);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : handled)
        ::sigaction(signal, &action, nullptr);
}

SignalQuit::~SignalQuit()
{
    if (!installed_)
        return;
    // The handlers go first, so that none can write to a closed descriptor.
    for (int signal : handled)
        std::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(pair[0]);
    ::close(pair[1]);
    pair[0] = pair[1] = -1;
}

void SignalQuit::Read()
{
    unsigned char number = 0;
    // Several signals may be waiting; the non-blocking read fails once the socket is empty, which
    // ends the loop.
    while (::read(pair[1], &number, 1) == 1)
        emit received(number);
}
