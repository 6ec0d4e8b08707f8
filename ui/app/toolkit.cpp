#include "app/toolkit.h"

#include "app/appearance.h"
#include "app/commandline.h"
#include "app/platformchoice.h"
#include "app/scalesettings.h"
#include "app/sessionbus.h"
#include "base/failure.h"
#include "controls/fonts.h"
#include "window/accessibility.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#if defined(MAILTRAINER_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define MAILTRAINER_WATCH_X_CONNECTION
#endif

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#if defined(MAILTRAINER_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

#if defined(Q_OS_UNIX)
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#endif

namespace {

void PrintLine(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    std::fflush(stream);
}

QString ProgramName() { return QCoreApplication::applicationName(); }

// Qt ends a start-up whose window system fails with warnings, qFatal and an abort. The
// display is checked beforehand; this only catches what that check cannot foresee (a
// platform plugin that is missing or broken): Qt's messages are held back while the
// application object is made, and a fatal one ends the program with one line instead.
struct THeldMessage {
    QtMsgType type;
    QByteArray file, function, category;  // null where the message had none
    int line;
    QString text;
};
QtMessageHandler g_defaultHandler = nullptr;
QString g_programName;
QString g_platform;  // the window system asked for
std::vector<THeldMessage> g_held;

void HoldBackWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_held.push_back({type, QByteArray(context.file), QByteArray(context.function), QByteArray(context.category),
                          context.line, message});
        return;
    }
    const QString reason = g_held.empty() ? message.section(QLatin1Char('\n'), 0, 0) : g_held.front().text;
    const QString through = g_platform.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(g_platform);
    PrintLine(
        stderr,
        QStringLiteral("%1: не удалось открыть окна / cannot open windows%2: %3").arg(g_programName, through, reason));
    std::_Exit(kFailureExitCode);
}

const char *OrNull(const QByteArray &bytes) { return bytes.isNull() ? nullptr : bytes.constData(); }

// Each in the context it came with: Qt's format leaves out what a message has not, and
// would write an empty category as ": ".
void ReplayHeldMessages()
{
    for (const THeldMessage &held : std::exchange(g_held, {})) {
        const QMessageLogContext context(OrNull(held.file), held.line, OrNull(held.function), OrNull(held.category));
        g_defaultHandler(held.type, context, held.text);
    }
}

#if defined(MAILTRAINER_WATCH_X_CONNECTION)
xcb_connection_t *g_xConnection = nullptr;  // Qt's, while the program runs on an X server
#endif

bool DisplayLost()
{
#if defined(MAILTRAINER_WATCH_X_CONNECTION)
    return g_xConnection && xcb_connection_has_error(g_xConnection);
#else
    return false;
#endif
}

// When the X server goes away, Qt's X11 plugin says so in a line of its own in English
// and calls exit(1). The first message Qt gives once the connection is broken ends the
// program here instead, in the program's words.
void EndWhenTheDisplayIsLost(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (DisplayLost()) {
        PrintLine(stderr,
                  QStringLiteral("%1: связь с экраном потеряна / lost the display: %2")
                      .arg(g_programName, message.section(QLatin1Char('\n'), 0, 0)));
        std::_Exit(kFailureExitCode);
    }
    g_defaultHandler(type, context, message);
}

void WatchTheDisplay()
{
#if defined(MAILTRAINER_WATCH_X_CONNECTION)
    if (const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        g_xConnection = x11->connection();
#endif
    qInstallMessageHandler(EndWhenTheDisplayIsLost);
}

// Before Qt closes its connection to the display.
void StopWatchingTheDisplay()
{
    qInstallMessageHandler(g_defaultHandler);
#if defined(MAILTRAINER_WATCH_X_CONNECTION)
    g_xConnection = nullptr;
#endif
}

}  // namespace

void PrepareToolkit()
{
#if defined(Q_OS_UNIX)
    // A line for a stderr nobody reads any more (a closed pipe) is lost, and the program
    // still ends with its own exit code; a lost X server is told apart by its connection.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // A layout pixel is a pixel of the desktop's scale, which Qt takes from the screen's
    // device pixel ratio, Xft.dpi, QT_SCALE_FACTOR and the like. Passed through as it is:
    // rounding 1.25 or 1.5 to a whole factor would draw the page smaller or larger than
    // the desktop's own text.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Fonts are sized in pixels of that scale; nothing sized in points (the style's
    // arrows and margins) may grow by a font DPI the scale already accounts for.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    TakeScaleBelowOne();
    DisableSessionBusUnlessItAnswers();
    QCoreApplication::setApplicationVersion(QStringLiteral(MAILTRAINER_VERSION));
}

void SetUpApplication(const QString &style)
{
    // Not before: Qt forgets accessibility factories with each application object, and
    // the command line is answered with one of its own.
    InstallAccessibility();
    InstallRussianTranslation();
    ApplyAppearance(style);
    PinEmbeddedFaces();
    PinApplicationFont();
}

namespace {

// Qt looks into the runtime folder while it starts (for signs of a sandbox). With
// XDG_RUNTIME_DIR unset it makes /tmp/runtime-<user> for that and leaves it behind; a private
// empty folder stands in for that moment instead and is gone before the first window.
class TStartingRuntimeFolder {
public:
    TStartingRuntimeFolder()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        QByteArray path = QFile::encodeName(QDir::tempPath()) + "/mailtrainer-XXXXXX";
        if (!::mkdtemp(path.data()))
            return;  // Qt makes its own then
        m_path = path;
        qputenv("XDG_RUNTIME_DIR", m_path);
#endif
    }
    ~TStartingRuntimeFolder() { Remove(); }
    TStartingRuntimeFolder(const TStartingRuntimeFolder &) = delete;
    TStartingRuntimeFolder &operator=(const TStartingRuntimeFolder &) = delete;

    void Remove()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        if (m_path.isEmpty())
            return;
        qunsetenv("XDG_RUNTIME_DIR");
        ::rmdir(m_path.constData());
        m_path.clear();
#endif
    }

private:
    QByteArray m_path;
};

// Fontconfig reads the system's configuration and font caches when it is first asked,
// which Qt's font database does on the GUI thread as the first window is laid out; here
// that is done on a thread of its own while Qt connects to the display.
std::thread ReadFontsAhead()
{
#if defined(MAILTRAINER_HAVE_FONTCONFIG)
    return std::thread([] { FcInit(); });
#else
    return {};
#endif
}

}  // namespace

TToolkit::TToolkit(int argc, char *argv[]) : m_argc(argc), m_argv(argv, argv + argc)
{
    if (m_argv.empty()) {  // started with no name at all
        m_argv.push_back(const_cast<char *>("mailtrainer"));
        m_argc = 1;
    }
    m_argv.push_back(nullptr);
    PrepareToolkit();
    m_answered = Answer();
    if (m_answered)
        return;
    g_programName = ProgramName();
    DropFaultyScaleSettings(g_programName);
    // Set and taken back while no other thread reads the environment.
    TStartingRuntimeFolder runtime;
    std::thread fontsRead = ReadFontsAhead();
    g_defaultHandler = qInstallMessageHandler(HoldBackWhileStarting);
    m_qt = std::make_unique<QApplication>(m_argc, m_argv.data());  // Qt takes its own options
    WatchTheDisplay();
    ReplayHeldMessages();
    if (fontsRead.joinable())
        fontsRead.join();
    runtime.Remove();
    if (const std::optional<QString> fault = ScreenScaleFault()) {
        PrintLine(stderr, g_programName + QStringLiteral(": ") + *fault);
        m_answered = kExitRefused;
        return;
    }
    SetUpApplication(m_line.style);
}

TToolkit::~TToolkit()
{
    if (m_qt)
        StopWatchingTheDisplay();
}

std::optional<int> TToolkit::Answer()
{
    // A display-less application object: enough for the parser's Russian texts.
    int argc = m_argc;
    std::vector<char *> argv = m_argv;
    QCoreApplication early(argc, argv.data());
    InstallRussianTranslation();
    m_line = ParseCommandLine(QCoreApplication::arguments());
    const TCommandLine &line = m_line;
    switch (line.action) {
    case TCommandLine::Action::Help:
    case TCommandLine::Action::Version:
        PrintLine(stdout, line.text);
        return 0;
    case TCommandLine::Action::Refuse:
        PrintLine(stderr, line.text);
        return kExitRefused;
    case TCommandLine::Action::Run:
        break;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString requested = line.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : line.platform;
    const TPlatformChoice choice = ChoosePlatform(requested, ReachableDisplays(line.display));
    if (!choice.refused.isEmpty()) {
        PrintLine(stderr, ProgramName() + QStringLiteral(": ") + choice.refused);
        return kExitRefused;
    }
    if (!choice.failure.isEmpty()) {
        PrintLine(stderr, ProgramName() + QStringLiteral(": ") + choice.failure);
        return kFailureExitCode;
    }
    if (!choice.notice.isEmpty())
        PrintLine(stderr, ProgramName() + QStringLiteral(": ") + choice.notice);
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform.toLatin1());
    g_platform = choice.platform.isEmpty() ? requested : choice.platform;
#elif defined(Q_OS_WIN)
    // Qt's FreeType engine draws the embedded faces as it does on Linux, hinted and
    // anti-aliased the same; the system's engine spaces and weighs them its own way.
    if (line.platform.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif

    return std::nullopt;
}

int TToolkit::Execute(const std::function<int()> &program)
{
    if (m_answered)
        return *m_answered;
    return RunGuarded(program);
}

int RunGuarded(const std::function<int()> &program)
{
    int code = kFailureExitCode;
    if (const std::optional<QString> failure = FailureOf([&] { code = program(); })) {
        ReportFailure(TFailureStage::StartUp, *failure);
        return kFailureExitCode;
    }
    return code;
}
