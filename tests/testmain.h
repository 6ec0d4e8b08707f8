#pragma once
// Test programs start Qt the way the program does: the screen's own scale, the
// program's own style, palette and font configuration, Qt's texts in Russian.

#include "app/toolkit.h"

#include <QApplication>
#include <QTest>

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
