#pragma once
// Test programs start Qt the way the program does: the screen's own scale, the
// program's own style, palette and font configuration, Qt's texts in Russian.

#include "app/toolkit.h"

#include <QApplication>
#include <QTest>

// A check this system lacks what for (`why` names it): skipped, but failed under CI
// (CI=true) on Linux, where scripts/install-deps installs everything the tests need.
#ifdef Q_OS_LINUX
#define MAILTRAINER_SKIP_UNLESS_CI(why)                                         \
    do {                                                                        \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                \
            QFAIL(qPrintable(QStringLiteral("cannot run under CI: ") + (why))); \
        QSKIP(qPrintable(why));                                                 \
    } while (false)
#else
#define MAILTRAINER_SKIP_UNLESS_CI(why) QSKIP(qPrintable(why))
#endif

#define MAILTRAINER_TEST_MAIN(TestClass)                 \
    int main(int argc, char *argv[])                     \
    {                                                    \
        PrepareToolkit();                                \
        QApplication app(argc, argv);                    \
        QApplication::setApplicationName("mailtrainer"); \
        SetUpApplication();                              \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
