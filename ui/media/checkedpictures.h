#pragma once
// Pictures checked when the program was built. The build runs the program's own checker
// over each built-in JPEG and records what it found beside a fast digest of the file's
// bytes; at start-up a file whose bytes give the recorded digest is known to be that
// checked file and is taken without decoding it again. Any other file, or one that no
// longer matches (a damaged copy, a picture changed without rebuilding), is checked in full.
//
// One line a picture: <file name> <bytes> <digest, 16 hex digits> <width> <height> <0|1>,
// the last saying whether it may be of one colour throughout.

#include "media/graphics.h"

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

// The file the build writes beside the pictures it checked.
inline constexpr char kCheckedPicturesFile[] = "checked-pictures.txt";

struct TCheckedPicture {
    qsizetype bytes = 0;
    std::uint64_t digest = 0;
    QSize size;
    bool maybeSolid = false;
};

using TCheckedPictures = QHash<QString, TCheckedPicture>;

std::uint64_t PictureDigest(const QByteArray &file);

// The record of a checked JPEG, as the build writes it.
QByteArray CheckedPictureLine(const QString &fileName, const QByteArray &file, const TGraphic &checked);

// Lines that cannot be read are left out: their pictures are then checked in full.
TCheckedPictures ReadCheckedPictures(const QByteArray &text);

// The record `file` matches, if it is the very file that was checked as `fileName`.
std::optional<TCheckedPicture> MatchingRecord(const TCheckedPictures &records, const QString &fileName,
                                              const QByteArray &file);
