// Saves what the step windows show, step1.png, step2.png …, into the folder named on
// the command line, each as it is shown, active and with its focus: the same program
// under different font settings must save the same pictures (tst_fontsettings runs it
// so), and a real desktop of the same scale must show them (the desktop tests).

#include "trainer.h"

#include "app/toolkit.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    PrepareToolkit();
    QApplication app(argc, argv);
    SetUpApplication();
    if (argc != 2) {
        std::fprintf(stderr, "usage: grab-steps FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    TTrainer trainer;
    const auto steps = StepForms();
    for (int i = 0; i < kStepCount; ++i) {
        const QString file = folder.filePath(QStringLiteral("step%1.png").arg(i + 1));
        steps[i]->Show();
        if (!QTest::qWaitForWindowActive(steps[i])) {
            std::fprintf(stderr, "step %d did not become active\n", i + 1);
            return 1;
        }
        const QImage shown = steps[i]->grab().toImage().convertToFormat(QImage::Format_RGB32);
        steps[i]->Hide();
        if (!shown.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
