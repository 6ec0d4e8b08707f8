/*
 * Sorts the arguments into run, help, version or refuse and hands the answer back with its text,
 * printing nothing and ending nothing itself. ParseCommandLine registers the program's options
 * and, through Hidden, Qt's own, so that these pass as known while a misspelt one is still
 * refused. The argument list is only read.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// The options QGuiApplication and QApplication take out of argv themselves; the parser
// only has to let them through.
const char *const kQtValueOptions[] = {"platform",        "platformpluginpath",
                                       "platformtheme",   "plugin",
                                       "qwindowgeometry", "geometry",
                                       "qwindowtitle",    "title",
                                       "qwindowicon",     "icon",
                                       "session",         "display",
                                       "style",           "stylesheet",
                                       "qmljsdebugger",   "name",
                                       "visual"};
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// A value name is what makes the option expect a value. Without one, "-platform offscreen" would
// parse as a flag and a positional argument, and the line would be refused.
QCommandLineOption Hidden(const char *name, bool takesValue)
{
    QCommandLineOption option(QString::fromLatin1(name));
    if (takesValue)
        option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform), not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Тренажёр: регистрация почтового ящика и первое письмо, без сети.\n"
                       "Принимает также стандартные параметры Qt: -platform, -display, -style …"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку и выйти."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показать версию и выйти."));
    const QCommandLineOption guided(QStringLiteral("guided"),
                                    QStringLiteral("С подсказками: что делать на каждом шаге, где это место и "
                                                   "верно ли заполнено."));
    const QCommandLineOption speak(QStringLiteral("speak"),
                                   QStringLiteral("С подсказками, которые ещё и произносятся вслух."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(guided);
    parser.addOption(speak);
    for (const char *name : kQtValueOptions)
        parser.addOption(Hidden(name, true));
    for (const char *name : kQtFlagOptions)
        parser.addOption(Hidden(name, false));

    TCommandLine result;
    const QString program = QCoreApplication::applicationName();
    // parse() only reports, where process() would print and end the program. The order of the
    // branches ranks the answers: "--help --nonsense" is refused, and "--help --version" gives the
    // help.
    if (!parser.parse(arguments)) {
        result.action = TCommandLine::Action::Refuse;
        result.text = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        result.action = TCommandLine::Action::Refuse;
        result.text = QStringLiteral("лишний аргумент «%1»").arg(parser.positionalArguments().constFirst());
    } else if (parser.isSet(help)) {
        result.action = TCommandLine::Action::Help;
        result.text = parser.helpText();
    } else if (parser.isSet(version)) {
        result.action = TCommandLine::Action::Version;
        result.text = program + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');
    }
    // simplified() folds line breaks, so the refusal stays one line even when an argument carries
    // a newline. Both values are filled in one pass: a "%1" typed by the user stays as typed.
    if (result.action == TCommandLine::Action::Refuse)
        result.text = QStringLiteral("%1: %2 (справка: %1 --help)\n").arg(program, result.text.simplified());
    // Read whatever the action is. value() knows these names only because kQtValueOptions lists
    // them; an option not given yields an empty string, one given twice its last value.
    result.platform = parser.value(QStringLiteral("platform"));
    result.display = parser.value(QStringLiteral("display"));
    result.style = parser.value(QStringLiteral("style"));
    result.speak = parser.isSet(speak);
    // --speak alone turns guided mode on, so speak is never true while guided is false.
    result.guided = result.speak || parser.isSet(guided);
    return result;
}
