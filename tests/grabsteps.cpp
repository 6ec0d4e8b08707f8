// Saves what the step windows show, step1.png, step2.png …, into the folder named on
// the command line: the same program under different font settings must save the same
// pictures (tst_fonts runs it so).

#include "trainer.h"

#include "app/fontwarmer.h"
#include "app/toolkit.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    WarmUpFonts();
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
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const QString file = folder.filePath(QStringLiteral("step%1.png").arg(i + 1));
        if (!steps[i]->grab().toImage().convertToFormat(QImage::Format_RGB32).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
