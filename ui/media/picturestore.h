#pragma once
// The pictures built into the program, looked up by name ("PicStartPage") and loaded on
// first use. The file's ending picks the loader: .bmp TBitmapLoader, .jpg TJpegLoader.
// Loading reads a picture's header only (graphics.h); the build has decoded every
// built-in picture once already, and refuses to build a program with one that does not.

#include "media/graphics.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TPictureStore {
public:
    // Pictures are looked for as <folder>/<Name>.bmp or <folder>/<Name>.jpg.
    explicit TPictureStore(QString folder = QStringLiteral(":/pictures"));
    TPictureStore(const TPictureStore &) = delete;
    TPictureStore &operator=(const TPictureStore &) = delete;

    // The program's own pictures, shared by every window of the process.
    static TPictureStore &BuiltIn();

    TResult<TGraphicRef> Get(const QString &name);
    QStringList Names() const;

private:
    QString m_folder;
    QHash<QString, TGraphicRef> m_loaded;
};
