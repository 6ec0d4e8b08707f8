// What the command line asks for and which window system the program takes, decided
// before any display is opened.

#include "testmain.h"

#include "app/commandline.h"
#include "app/platformchoice.h"

using Action = TCommandLine::Action;
// Lets the test table hold an Action: parse_data() declares a column of this type and parse()
// fetches it.
Q_DECLARE_METATYPE(Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void answers();
    void choosePlatform_data();
    void choosePlatform();
    void refusePlatform_data();
    void refusePlatform();
};

// An empty qtOption means that the platform, display and style fields must all stay empty.
void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("qtOption");  // "platform=xcb": what the program reads of Qt's options

    const auto row = [](const char *name, QStringList args, Action action, const char *qt = "") {
        QTest::newRow(name) << args << action << QString::fromLatin1(qt);
    };
    row("nothing", {}, Action::Run);
    row("--help", {"--help"}, Action::Help);
    row("-h", {"-h"}, Action::Help);
    row("--version", {"--version"}, Action::Version);
    row("-v", {"-v"}, Action::Version);
    // Both spellings of a Qt option must give the same result: the value as the next argument, as
    // here, or after "=", as in the next row.
    row("Qt's -platform", {"-platform", "xcb"}, Action::Run, "platform=xcb");
    row("Qt's --platform=", {"--platform=offscreen"}, Action::Run, "platform=offscreen");
    row("Qt's -display", {"-display", ":3"}, Action::Run, "display=:3");
    row("Qt's -style", {"-style", "windows"}, Action::Run, "style=windows");
    // Qt's other options are accepted but leave the three fields empty. The geometry value must be
    // taken together with its option, or it would be refused as a stray argument.
    row("Qt's flags and geometry", {"-reverse", "-nograb", "-qwindowgeometry", "100x100+0+0"}, Action::Run);
    row("unknown long option", {"--bogus"}, Action::Refuse);
    row("unknown short option", {"-x"}, Action::Refuse);
    row("letters bundled are no option of ours", {"-hv"}, Action::Refuse);
    row("a stray argument", {"letter.txt"}, Action::Refuse);
    row("Qt's option without its value", {"-platform"}, Action::Refuse);
    // The unknown option comes second, so the parser can't stop at the first option it knows.
    row("a refusal wins over help", {"--help", "--bogus"}, Action::Refuse);
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, qtOption);
    // The program's name goes first, as in argv; the row's arguments follow it.
    const TCommandLine line = ParseCommandLine(QStringList{QStringLiteral("mailtrainer")} + arguments);
    QCOMPARE(line.action, action);
    // Splits at the first "=": "display=:3" gives "display" and ":3", and an empty text gives two
    // empty parts.
    const QString option = qtOption.section(QLatin1Char('='), 0, 0);
    const QString value = qtOption.section(QLatin1Char('='), 1);
    // All three fields are compared in every row, so a value that lands in the wrong field, or in
    // two at once, fails.
    QCOMPARE(line.platform, option == QLatin1String("platform") ? value : QString());
    QCOMPARE(line.display, option == QLatin1String("display") ? value : QString());
    QCOMPARE(line.style, option == QLatin1String("style") ? value : QString());
    if (action == Action::Refuse) {  // one line that names the program and where help is
        QCOMPARE(line.text.count(QLatin1Char('\n')), 1);
        QVERIFY2(line.text.startsWith(QStringLiteral("mailtrainer: ")), qPrintable(line.text));
        QVERIFY2(line.text.contains(QStringLiteral("--help")), qPrintable(line.text));
    }
}

void TestCommandLine::answers()
{
    const TCommandLine version = ParseCommandLine({QStringLiteral("mailtrainer"), QStringLiteral("--version")});
    QCOMPARE(version.text, QStringLiteral("mailtrainer %1\n").arg(QCoreApplication::applicationVersion()));
    // Without this, an unset version would pass the comparison above, being empty on both sides.
    QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
    const TCommandLine help = ParseCommandLine({QStringLiteral("mailtrainer"), QStringLiteral("--help")});
    for (const char *listed : {"-h, --help", "-v, --version", "-platform"})
        QVERIFY2(help.text.contains(QLatin1String(listed)), qPrintable(help.text));
    QVERIFY2(!help.text.contains(QStringLiteral("-qwindowgeometry")), qPrintable(help.text));  // Qt's stay Qt's
    QVERIFY2(help.text.contains(QStringLiteral("Параметры")), qPrintable(help.text));          // in Russian
    // The refusal must name the option it refuses, not just point to the help.
    const TCommandLine bogus = ParseCommandLine({QStringLiteral("mailtrainer"), QStringLiteral("--bogus")});
    QVERIFY2(bogus.text.contains(QStringLiteral("bogus")), qPrintable(bogus.text));
}

// The expected platform is filled in only where the program has to choose: nothing requested and
// some display there. An explicit request leaves it empty, whether it can be met or not.
void TestCommandLine::choosePlatform_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("fails");

    const auto row = [](const char *name, const char *requested, bool x11, bool wayland, const char *platform,
                        bool notice, bool fails) {
        QTest::newRow(name) << QString::fromLatin1(requested) << x11 << wayland << QString::fromLatin1(platform)
                            << notice << fails;
    };
    row("an X display", "", true, false, "xcb", false, false);
    // X is preferred when both answer; Wayland is chosen only without X, and then with a notice,
    // as the next row expects.
    row("a Wayland session with XWayland", "", true, true, "xcb", false, false);
    row("Wayland without X", "", false, true, "wayland", true, false);
    row("no display at all", "", false, false, "", false, true);
    row("asked for Wayland", "wayland", true, true, "", false, false);
    // An explicit request is not replaced by another window system: Wayland answers here, yet the
    // choice fails.
    row("asked for xcb with no X display", "xcb", false, true, "", false, true);
    // What follows the colon are options, so the request still counts as xcb.
    row("asked for xcb with options", "xcb:nograb", true, false, "", false, false);
    // One usable entry is enough for a list, even when it isn't the first; the next row fails
    // because neither entry has its display.
    row("asked for a list, one of them there", "wayland;xcb", true, false, "", false, false);
    row("asked for a list, none there", "wayland-egl;xcb", false, false, "", false, true);
    // Offscreen needs no display, so it is accepted where an empty request would fail.
    row("asked for offscreen", "offscreen", false, false, "", false, false);
}

void TestCommandLine::choosePlatform()
{
    QFETCH(QString, requested);
    QFETCH(bool, x11);
    QFETCH(bool, wayland);
    QFETCH(QString, platform);
    QFETCH(bool, notice);
    QFETCH(bool, fails);
    const TPlatformChoice choice = ChoosePlatform(requested, {x11, wayland, QStringLiteral(":0")});
    QCOMPARE(choice.platform, platform);
    // The table says only whether there is a notice or a failure; the loop below checks the form
    // of their texts.
    QCOMPARE(!choice.notice.isEmpty(), notice);
    QCOMPARE(!choice.failure.isEmpty(), fails);
    for (const QString &line : {choice.notice, choice.failure}) {
        if (line.isEmpty())
            continue;
        QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));  // one line, in both languages
        QVERIFY2(line.contains(QStringLiteral("Wayland")) && line.contains(QStringLiteral("; ")), qPrintable(line));
    }
}

void TestCommandLine::refusePlatform_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("refused");  // the window system the line names; empty: taken

    const auto row = [](const char *requested, const char *refused) {
        // The request doubles as the row's name, so a failing row shows what was asked for.
        QTest::newRow(requested) << QString::fromLatin1(requested) << QString::fromLatin1(refused);
    };
    row("vnc", "vnc");
    row("vnc:size=800x600", "vnc");
    // Case doesn't matter in the request, and the refusal names the window system in lower case.
    row("VNC", "vnc");
    row("xcb;vnc", "vnc");  // Qt would fall back to it
    row("linuxfb", "linuxfb");
    row("eglfs", "eglfs");
    row("minimal", "minimal");
    row("xcb:nograb", "");
    row("wayland-egl", "");
    row("offscreen:configfile=screens.json", "");
    row("windows", "");
}

// Whatever displays answer, a window system that is no learner's desktop is refused in one
// line naming it, in both languages; the ones the trainer runs on are never refused.
void TestCommandLine::refusePlatform()
{
    QFETCH(QString, requested);
    QFETCH(QString, refused);
    // Each request is tried with no display answering and with both, since a refusal must not
    // depend on them. "xcb:nograb" may well fail without a display, but it must not be refused.
    for (const bool displays : {false, true}) {
        const TPlatformChoice choice = ChoosePlatform(requested, {displays, displays, QStringLiteral(":0")});
        QCOMPARE(choice.refused.isEmpty(), refused.isEmpty());
        if (refused.isEmpty())
            continue;
        // A refusal stands alone: "vnc" with no display at all is refused, not reported as a
        // missing display.
        QVERIFY(choice.platform.isEmpty() && choice.failure.isEmpty());
        QVERIFY2(!choice.refused.contains(QLatin1Char('\n')) && choice.refused.contains(QStringLiteral("; ")),
                 qPrintable(choice.refused));
        // The closing quote right after the name keeps options out of it: "vnc:size=800x600" must
        // be named as «vnc».
        QVERIFY2(choice.refused.contains(QStringLiteral("«%1»").arg(refused)), qPrintable(choice.refused));
    }
}

MAILTRAINER_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
