#pragma once
// JSON lets an object name a key twice, and QJsonDocument silently keeps the last value.
// In a layout that is always a mistake, whichever value was meant, so the loader looks
// for such keys in the text before it reads the fields.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct TDuplicateKey {
    QStringList path;  // from the root to the object: keys, and list positions from 0 ({"controls", "3"})
    QString key;
};

// The first key given twice in one object, if any. `json` must already have parsed as JSON.
std::optional<TDuplicateKey> FindDuplicateKey(const QByteArray &json);
