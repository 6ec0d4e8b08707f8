// Checks the built-in JPEGs as the program does at start-up and writes down what it
// found, so that the program can take a file with the same bytes without decoding it.
// A picture that does not pass fails the build, naming the file and the reason.
//
//   check-pictures <output> <picture.jpg>...

#include "media/checkedpictures.h"
#include "media/graphics.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: check-pictures <output> <picture.jpg>...\n");
        return 2;
    }
    QByteArray records;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "check-pictures: cannot read %s: %s\n", argv[i], qPrintable(file.errorString()));
            return 1;
        }
        const QByteArray data = file.readAll();
        const TResult<TGraphicRef> checked = TJpegImage::LoadFromData(data);
        if (!checked) {
            std::fprintf(stderr, "check-pictures: %s is no picture the program accepts: %s\n", argv[i],
                         qPrintable(checked.Error()));
            return 1;
        }
        records += CheckedPictureLine(QFileInfo(path).fileName(), data, **checked);
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(records) != records.size() || !out.commit()) {
        std::fprintf(stderr, "check-pictures: cannot write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
