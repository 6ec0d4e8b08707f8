/*
 * Finds out which window systems answer and decides from that which one to run on.
 * ReachableDisplays does the asking, with a connection to the X server and one to the Wayland
 * socket; ChoosePlatform takes its result as plain data and touches neither the environment nor a
 * socket, so a decision depends on its two arguments alone. An explicit request is judged but not
 * rewritten; without one, X11 goes before Wayland.
 */
#include "app/platformchoice.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#if defined(MAILTRAINER_HAVE_XCB)
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#endif
#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#endif

namespace {

// "xcb:nograb;wayland" names xcb and wayland.
QStringList PlatformNames(const QString &requested)
{
    QStringList names;
    // Lower case and trimming serve the comparisons. An entry such as ":nograb" leaves an empty
    // name, which Supported turns down.
    for (const QString &entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    return names;
}

// The desktops the trainer runs on, and offscreen, where it is tested and grabbed.
bool Supported(const QString &name)
{
    // The prefix lets variants such as wayland-egl through as well.
    return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland")) ||
        name == QLatin1String("windows") || name == QLatin1String("offscreen");
}

bool Usable(const QString &name, const TDisplays &displays)
{
    if (name == QLatin1String("xcb"))
        return displays.x11;
    if (name.startsWith(QLatin1String("wayland")))
        return displays.wayland;
    return true;  // offscreen, windows: nothing to ask beforehand
}

QString Refused(const QString &name, const QString &requested)
{
    // Both values go in with one call, so a percent sign in the request is not taken for a
    // placeholder.
    return QStringLiteral("система окон «%1» не поддерживается, окна открываются в X11 и Wayland; "
                          "unsupported window system \"%1\": the trainer opens its windows on X11 and Wayland "
                          "(-platform %2)")
        .arg(name, requested);
}

// Russian for the learner's teacher, English for a search on the web.
QString NoDisplay(const TDisplays &displays)
{
    if (displays.xName.isEmpty())
        return QStringLiteral("нет экрана: DISPLAY не задан, сеанса Wayland нет; "
                              "no display: DISPLAY is not set and there is no Wayland session");
    return QStringLiteral("нет экрана: дисплей X11 «%1» не отвечает, сеанса Wayland нет; "
                          "no display: X11 display \"%1\" does not answer and there is no Wayland session")
        .arg(displays.xName);
}

}  // namespace

TPlatformChoice ChoosePlatform(const QString &requested, const TDisplays &displays)
{
    TPlatformChoice choice;
    if (!requested.isEmpty()) {
        const QStringList names = PlatformNames(requested);
        // Each name must pass before reachability counts: "xcb;vnc" is refused even when the X
        // display answers, since Qt could fall through to the second name.
        for (const QString &name : names)
            if (!Supported(name)) {
                choice.refused = Refused(name, requested);
                return choice;
            }
        // A request of nothing but separators, such as ";", names no system; it starts as usable
        // and is left to Qt. Otherwise one reachable name is enough: "xcb;wayland" passes with
        // Wayland alone.
        bool usable = names.isEmpty();
        for (const QString &name : names)
            usable = usable || Usable(name, displays);
        if (!usable)
            choice.failure = QStringLiteral("%1 (-platform %2)").arg(NoDisplay(displays), requested);
        return choice;
    }
    if (displays.x11) {
        choice.platform = QStringLiteral("xcb");
    } else if (displays.wayland) {
        choice.platform = QStringLiteral("wayland");
        choice.notice = QStringLiteral("нет дисплея X11: окна открываются в Wayland, и расставляет их композитор; "
                                       "no X11 display: running on Wayland, where the compositor places the windows");
    } else {
        choice.failure = NoDisplay(displays);
    }
    return choice;
}

namespace {

bool X11Answers(const QString &name)
{
#if defined(MAILTRAINER_HAVE_XCB)
    if (name.isEmpty())
        return false;
    // xcb waits for the server's greeting without end; a server that accepts and never
    // speaks is given up on, its connection left to the thread, which ends with the program.
    struct TAsked {
        std::mutex lock;
        std::condition_variable answered;
        bool done = false;
        bool answers = false;
    };
    // Shared, because the detached thread may still be inside xcb_connect when this function has
    // given up and returned. The display name is copied into the thread for the same reason.
    const auto asked = std::make_shared<TAsked>();
    std::thread([asked, display = name.toLocal8Bit()] {
        xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
        // xcb_connect returns a connection object even when it fails, so the error has to be asked
        // for, and the object has to be released with xcb_disconnect in either case.
        const bool answers = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        const std::lock_guard<std::mutex> hold(asked->lock);
        asked->done = true;
        asked->answers = answers;
        asked->answered.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(asked->lock);
    // The lock is given up while waiting, so the thread can store its result. The predicate covers
    // an answer that came before the wait began, as well as a wake-up without one. After the time
    // limit done is still false, and the display counts as not answering.
    asked->answered.wait_for(hold, std::chrono::seconds(kDisplayPatienceSeconds), [&asked] { return asked->done; });
    return asked->done && asked->answers;
#else
    Q_UNUSED(name);
    return false;
#endif
}

// The compositor's socket as libwayland finds it: WAYLAND_DISPLAY (wayland-0 when unset),
// relative to XDG_RUNTIME_DIR unless it is a path.
bool WaylandAnswers()
{
#if defined(Q_OS_UNIX)
    QString socketName = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!QDir::isAbsolutePath(socketName)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        // With XDG_RUNTIME_DIR=/run/user/1000 and no WAYLAND_DISPLAY this gives
        // /run/user/1000/wayland-0.
        socketName = runtime + QLatin1Char('/') + socketName;
    }
    const QByteArray path = QFile::encodeName(socketName);
    sockaddr_un address{};
    // A longer path would overrun sun_path, and one of exactly its size would leave no room for
    // the closing NUL. On Linux, where the field has 108 bytes, 107 is the longest taken; the
    // zeroed structure supplies the NUL.
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A successful connect shows that something listens; no Wayland message is exchanged. A socket
    // file left behind by an ended compositor fails here.
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answers;
#else
    return false;
#endif
}

}  // namespace

TDisplays ReachableDisplays(const QString &xDisplay)
{
    const QString name = xDisplay.isEmpty() ? qEnvironmentVariable("DISPLAY") : xDisplay;
    // X is asked first and may use up its whole patience before Wayland is tried. The name is
    // passed on even when empty, since NoDisplay words its message by it.
    return {X11Answers(name), WaylandAnswers(), name};
}
