#pragma once
// The one list of the pictures (pictures/pictures.json), as the build reads it: each
// one's name, its file and its double-size file, and the size they are all drawn at.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QStringList>

#include <vector>

struct TListedPicture {
    QString name;
    QString file;
    QString doubleSize;  // empty: the picture has none
};

inline QJsonObject PictureList()
{
    QFile file(QStringLiteral(MAILTRAINER_PICTURES "/pictures.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline std::vector<TListedPicture> ListedPictures()
{
    std::vector<TListedPicture> pictures;
    for (const QJsonValue picture : PictureList()[QLatin1String("pictures")].toArray())
        pictures.push_back({picture[QLatin1String("name")].toString(), picture[QLatin1String("file")].toString(),
                            picture[QLatin1String("double size")].toString()});
    return pictures;
}

inline QSize ListedPictureSize()
{
    const QJsonArray size = PictureList()[QLatin1String("size")].toArray();
    return {size.at(0).toInt(), size.at(1).toInt()};
}

// The names as the picture store lists them when asked for one it does not know.
inline QString KnownPictureNames()
{
    QStringList names;
    for (const TListedPicture &picture : ListedPictures())
        names << picture.name;
    names.sort();
    return names.join(QStringLiteral(", "));
}
