#include "app/toolkit.h"

#include "base/failure.h"
#include "window/accessibility.h"

#include <optional>

void PrepareToolkit()
{
    // Every position and size in a layout is a device pixel. Scaling for the screen's
    // resolution would move the controls off the fields drawn in the pictures.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    InstallAccessibility();
}

TToolkit::TToolkit(int argc, char *argv[])
{
    m_argv[0] = argc > 0 ? argv[0] : const_cast<char *>("mailtrainer");
    PrepareToolkit();
    m_qt = std::make_unique<QApplication>(m_argc, m_argv);
}

TToolkit::~TToolkit() = default;

int RunGuarded(const std::function<int()> &program)
{
    int code = kFailureExitCode;
    if (const std::optional<QString> failure = FailureOf([&] { code = program(); })) {
        ReportFailure(TFailureStage::StartUp, *failure);
        return kFailureExitCode;
    }
    return code;
}
