/*
 * Runs a handler and returns at once on success; a caught exception becomes one message for stderr
 * and a box.
 */
#include "base/handlererror.h"

#include "base/errors.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>

void RunHandler(const std::function<void()> &handler)
{
    QString message;
    try {
        handler();
        return;
    } catch (const EToolkitError &error) {
        // Caught ahead of its base class, keeping the original QString.
        message = error.Message();
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}
