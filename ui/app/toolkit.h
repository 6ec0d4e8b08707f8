#pragma once
// The run time of a program built on this toolkit: the Qt application object, set up
// so that layout pixels are device pixels, and the default handling of a failure
// that stops start-up (a message box and a line on stderr, then exit code 1).

#include <QApplication>

#include <functional>
#include <memory>

// Settings that must be in place before the Qt application object exists.
void PrepareToolkit();

// Runs a program's start-up and event loop; an error that escapes it is shown in a
// message box and printed on stderr, and gives exit code 1.
int RunGuarded(const std::function<int()> &program);

class TToolkit {
public:
    // Command-line arguments are not passed on: the program takes none.
    TToolkit(int argc, char *argv[]);
    ~TToolkit();

    int Execute(const std::function<int()> &program) { return RunGuarded(program); }

private:
    int m_argc = 1;
    char *m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_qt;
};
