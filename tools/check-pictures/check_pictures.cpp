// Loads and decodes each built-in picture as the program does when a window shows it.
// A picture the program would refuse fails the build, naming the file and the reason;
// the program then takes every built-in picture on its header alone.
//
//   check-pictures <stamp> <picture>...

#include "media/picturestore.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Why the program would not show the picture; empty when it would.
QString FaultOf(const QString &path)
{
    const QFileInfo info(path);
    TPictureStore store(info.absolutePath());
    const TResult<TGraphicRef> picture = store.Get(info.completeBaseName());
    if (!picture)
        return picture.Error();
    (*picture)->Decode();
    return (*picture)->Fault();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: check-pictures <stamp> <picture>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i)
        if (const QString fault = FaultOf(QString::fromLocal8Bit(argv[i])); !fault.isEmpty()) {
            std::fprintf(stderr, "check-pictures: %s is no picture the program accepts: %s\n", argv[i],
                         qPrintable(fault));
            return 1;
        }
    QFile stamp(QString::fromLocal8Bit(argv[1]));
    if (!stamp.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "check-pictures: cannot write %s: %s\n", argv[1], qPrintable(stamp.errorString()));
        return 1;
    }
    return 0;
}
