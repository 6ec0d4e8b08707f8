#pragma once
// The pictures built into the program, looked up by name ("PicStartPage") and decoded
// on first use. The file's ending picks the decoder: .bmp a TBitmap, .jpg a TJpegImage.

#include "media/graphics.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TPictureStore {
public:
    // Pictures are looked for as <folder>/<Name>.bmp or <folder>/<Name>.jpg.
    explicit TPictureStore(QString folder = QStringLiteral(":/pictures"));

    TResult<TGraphicRef> Get(const QString &name);
    QStringList Names() const;

private:
    QString m_folder;
    QHash<QString, TGraphicRef> m_decoded;
};
