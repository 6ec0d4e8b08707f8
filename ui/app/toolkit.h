#pragma once
// The run time of a program built on this toolkit: the Qt application object, set up
// so that layout pixels are device pixels, around the program's start-up and event loop.

#include <QApplication>

#include <functional>
#include <memory>

// Settings that must be in place before the Qt application object exists, and the
// interfaces the step windows show assistive technology.
void PrepareToolkit();

// Runs a program's start-up and event loop; an exception that escapes it is reported
// as a start-up failure (base/failure.h) and gives kFailureExitCode.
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
