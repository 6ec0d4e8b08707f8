/*
 * Turns escaped exceptions into text and shows that text on stderr and in a message box, worded by
 * stage.
 */
#include "base/failure.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>

void ReportFailure(TFailureStage stage, const QString &message, const QString &summary)
{
    const QString program = QApplication::applicationName();
    switch (stage) {
    case TFailureStage::StartUp:
        // Written before the box opens, since the box blocks until it is dismissed.
        std::fprintf(stderr, "%s: не удаётся запуститься / cannot start: %s\n", qPrintable(program),
                     qPrintable(message));
        std::fflush(stderr);
        // Both texts go into one arg call, so a "%1" inside the summary is not taken for a
        // placeholder.
        QMessageBox::critical(
            nullptr, program,
            QStringLiteral("Программа не может запуститься.\n\n%1\n\nПодробности: %2")
                .arg(summary.isEmpty() ? QStringLiteral("Внутренняя ошибка программы.") : summary, message));
        break;
    case TFailureStage::Handler:
        std::fprintf(stderr, "%s\n", qPrintable(message));
        QMessageBox::critical(QApplication::activeWindow(), program, message);
        break;
    }
}

std::optional<QString> FailureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &error) {
        // An exception with an empty text still yields a value, so callers must test the optional,
        // not the string.
        return QString::fromLocal8Bit(error.what());
    }
    return std::nullopt;
}

void RunHandler(const std::function<void()> &handler)
{
    if (const std::optional<QString> failure = FailureOf(handler))
        ReportFailure(TFailureStage::Handler, *failure);
}
