#include "app/sessionbus.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#endif

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)

// "unix:path=/run/user/1000/bus,guid=…" → the socket's address; false for a transport
// that is not a local socket (tcp, autolaunch …), which is left to libdbus to judge.
bool LocalSocketOf(const QByteArray &entry, sockaddr_un &address, socklen_t &length)
{
    if (!entry.startsWith("unix:"))
        return false;
    for (const QByteArray &pair : entry.mid(5).split(',')) {
        const bool abstract = pair.startsWith("abstract=");
        if (!abstract && !pair.startsWith("path="))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
        const qsizetype offset = abstract ? 1 : 0;  // an abstract name begins with a NUL byte
        if (path.isEmpty() || offset + path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
            return false;
        address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + offset, path.constData(), static_cast<size_t>(path.size()));
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        return true;
    }
    return false;
}

enum class TBusAnswer { Answers, Silent, Unknown };  // Unknown: no connection made

// Greets the bus as a client does: a NUL byte, then an AUTH line asking for the means of
// authentication, which any bus answers at once, before anything is known of the client.
TBusAnswer AskBus(const sockaddr_un &address, socklen_t length)
{
    // Not blocking: a stopped daemon's queue of connections may be full.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return TBusAnswer::Unknown;
    TBusAnswer answer = TBusAnswer::Unknown;  // nothing listens there
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0) {
        if (errno == EAGAIN)
            answer = TBusAnswer::Silent;
    } else {
        static const char kGreeting[] = "\0AUTH\r\n";
        answer = TBusAnswer::Silent;
        if (::send(fd, kGreeting, sizeof kGreeting - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kGreeting - 1)) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSessionBusPatienceMs);
            for (;;) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                pollfd reply{fd, POLLIN, 0};
                const int ready = ::poll(&reply, 1, static_cast<int>(std::max<qint64>(left.count(), 0)));
                if (ready > 0) {
                    char byte = 0;
                    if (::recv(fd, &byte, 1, 0) == 1)
                        answer = TBusAnswer::Answers;
                    break;
                }
                if (ready == 0 || errno != EINTR)
                    break;
            }
        }
    }
    ::close(fd);
    return answer;
}

// The address libdbus would take: DBUS_SESSION_BUS_ADDRESS, else the user bus.
QByteArray SessionBusAddress()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const std::filesystem::path userBus = std::filesystem::path(runtime.toStdString()) / "bus";
    std::error_code unreadable;
    if (!runtime.isEmpty() && std::filesystem::is_socket(userBus, unreadable))
        return "unix:path=" + QByteArray::fromStdString(userBus.string());
    return {};
}

#endif

}  // namespace

void DisableSessionBusUnlessItAnswers()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QByteArray address = SessionBusAddress();
    if (!address.isEmpty()) {
        // libdbus tries the entries in turn and takes the first that connects.
        for (const QByteArray &entry : address.split(';')) {
            sockaddr_un socket{};
            socklen_t length = 0;
            if (!LocalSocketOf(entry, socket, length))
                return;  // a transport of another kind: libdbus judges it
            const TBusAnswer answer = AskBus(socket, length);
            if (answer == TBusAnswer::Answers)
                return;
            if (answer == TBusAnswer::Silent)
                break;
        }
    }
    // No bus that answers. No transport of that name: libdbus refuses the address at once
    // and starts nothing.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#endif
}
