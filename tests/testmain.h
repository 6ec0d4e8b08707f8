#pragma once
// Test programs start Qt the way the program does (device pixels, no scaling).

#include "app/toolkit.h"

#include <QApplication>
#include <QTest>

#define MAILTRAINER_TEST_MAIN(TestClass)                 \
    int main(int argc, char *argv[])                     \
    {                                                    \
        PrepareToolkit();                                \
        QApplication app(argc, argv);                    \
        QApplication::setApplicationName("mailtrainer"); \
        TestClass test;                                  \
        return QTest::qExec(&test, argc, argv);          \
    }
