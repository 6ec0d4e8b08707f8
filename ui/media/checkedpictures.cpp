/*
 * Turns a checked picture into one line of text and reads such lines back into a hash by file
 * name, against which a file is later matched. Writer and reader must agree on the order of the
 * fields and on the digest being in base 16.
 */
#include "media/checkedpictures.h"

#include <QList>

#include <algorithm>
#include <iterator>

#include <xxhash.h>

std::uint64_t PictureDigest(const QByteArray &file)
{
    return XXH3_64bits(file.constData(), size_t(file.size()));
}

QByteArray CheckedPictureLine(const QString &fileName, const QByteArray &file, const TGraphic &checked)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6\n")
        .arg(fileName)
        .arg(file.size())
        .arg(PictureDigest(file), 16, 16, QLatin1Char('0'))
        .arg(checked.Size().width())
        .arg(checked.Size().height())
        .arg(checked.MaySeemSolid() ? 1 : 0)
        .toUtf8();
}

TCheckedPictures ReadCheckedPictures(const QByteArray &text)
{
    TCheckedPictures records;
    for (const QByteArray &line : text.split('\n')) {
        // A name containing a space gives more than six fields, so its line is skipped, as is the
        // empty piece after the last newline.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 6)
            continue;
        // A failed conversion gives 0, which could pass for a real byte count, digest or colour
        // flag, so each number reports its own success.
        bool ok[5] = {};
        TCheckedPicture record;
        record.bytes = fields[1].toLongLong(&ok[0]);
        record.digest = fields[2].toULongLong(&ok[1], 16);
        record.size = QSize(fields[3].toInt(&ok[2]), fields[4].toInt(&ok[3]));
        const int solid = fields[5].toInt(&ok[4]);
        record.maybeSolid = solid == 1;
        const bool sane = record.size.width() > 0 && record.size.height() > 0 &&
                          record.size.width() <= kMaxPictureSide && record.size.height() <= kMaxPictureSide &&
                          (solid == 0 || solid == 1);
        // For a repeated name the later line replaces the earlier.
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) && sane)
            records.insert(QString::fromUtf8(fields[0]), record);
    }
    return records;
}

std::optional<TCheckedPicture> MatchingRecord(const TCheckedPictures &records, const QString &fileName,
                                              const QByteArray &file)
{
    const auto found = records.constFind(fileName);
    // The order matters: the iterator is tested before use, and the whole file is hashed only when
    // its length agrees.
    if (found == records.constEnd() || found->bytes != file.size() || found->digest != PictureDigest(file))
        return std::nullopt;
    return *found;
}
