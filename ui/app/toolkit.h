#pragma once
// The run time of a program built on this toolkit. Before any display is opened it
// answers the command line (--help, --version, a refused option) and picks the window
// system; then it starts Qt with the program's own look and Qt's texts in Russian.

#include "app/commandline.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Settings that must be in place before the Qt application object exists.
void PrepareToolkit();

// What the program looks like and speaks, and what it tells assistive technology, once
// the Qt application object exists.
// style: a style named on the command line, which then replaces Fusion.
void SetUpApplication(const QString &style = QString());

// Runs a program's start-up and event loop; an exception that escapes it is reported
// as a start-up failure (base/failure.h) and gives kFailureExitCode.
int RunGuarded(const std::function<int()> &program);

class TToolkit {
public:
    TToolkit(int argc, char *argv[]);
    ~TToolkit();

    // The program's exit code: the command line's answer when it ended the program
    // before it started, else what the program returns.
    int Execute(const std::function<int()> &program);

    // What the command line asked for (guided mode, spoken prompts).
    const TCommandLine &CommandLine() const { return m_line; }

private:
    // Answers the command line; an exit code when the program ends here.
    std::optional<int> Answer();

    int m_argc = 0;
    std::vector<char *> m_argv;
    std::optional<int> m_answered;
    TCommandLine m_line;
    std::unique_ptr<QApplication> m_qt;
};
