#include "app/toolkit.h"

#include "base/errors.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

void PrepareToolkit()
{
    // Every position and size in a layout is a device pixel. Scaling for the screen's
    // resolution would move the controls off the fields drawn in the pictures.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

TToolkit::TToolkit(int argc, char *argv[])
{
    m_argv[0] = argc > 0 ? argv[0] : const_cast<char *>("mailtrainer");
    PrepareToolkit();
    m_qt = std::make_unique<QApplication>(m_argc, m_argv);
}

TToolkit::~TToolkit() = default;

namespace {

void ReportStartupFailure(const QString &message)
{
    std::fprintf(stderr, "%s: cannot start: %s\n", qPrintable(QApplication::applicationName()), qPrintable(message));
    std::fflush(stderr);
    // Started from a desktop icon there is no terminal to read stderr from.
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          QStringLiteral("Программа не может запуститься.\n\n%1").arg(message));
}

}  // namespace

int RunGuarded(const std::function<int()> &program)
{
    try {
        return program();
    } catch (const EToolkitError &error) {
        ReportStartupFailure(error.Message());
    } catch (const std::exception &error) {
        ReportStartupFailure(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
