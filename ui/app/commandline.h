#pragma once
// What the command line asks for, decided before any display is opened: the program
// takes no options of its own beyond help, version and guided mode, and Qt's standard ones
// (-platform, -display, -style …) are left in argv for Qt to take.

#include <QString>

struct TCommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    QString text;         // the help, the version line, or why the arguments are refused
    QString platform;     // -platform, if given
    QString display;      // -display, if given
    QString style;        // -style, if given
    bool guided = false;  // --guided, or --speak
    bool speak = false;   // --speak: guided, with the band's texts spoken
};

// Needs a QCoreApplication (for the translated texts of the parser).
TCommandLine ParseCommandLine(const QStringList &arguments);

// Exit codes of the answers that end the program before it starts.
constexpr int kExitRefused = 2;
