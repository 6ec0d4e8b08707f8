#include "layout/duplicatekeys.h"

#include <QSet>

#include <vector>

namespace {

struct Container {
    bool object = false;
    QString step;   // how its parent names it
    int index = 0;  // lists: the position of the current element
    bool expectingKey = true;
    QString lastKey;
    // Kept for each object, so two controls may both have a "name".
    QSet<QString> keys;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;  // the text has parsed, so every \u escape has four hex digits
}

// Reads the string whose opening quote is at `at`; leaves `at` after its closing quote.
QString ReadString(const QByteArray &json, qsizetype &at)
{
    QString text;
    // Decoded as a whole, so a character of several bytes is never split.
    QByteArray run;  // raw UTF-8 since the last escape
    const auto flush = [&] {
        text += QString::fromUtf8(run);
        run.clear();
    };
    for (++at; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
            run += json[at];
            continue;
        }
        flush();
        const char escaped = at + 1 < json.size() ? json[++at] : '\\';
        switch (escaped) {
        case 'b':
            text += QLatin1Char('\b');
            break;
        case 'f':
            text += QLatin1Char('\f');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        case 't':
            text += QLatin1Char('\t');
            break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4 && at + 1 < json.size(); ++i)
                unit = static_cast<char16_t>(unit * 16 + HexDigit(json[++at]));
            // One UTF-16 unit; a surrogate pair comes as two escapes and joins up in the text.
            text += QChar(unit);
            break;
        }
        default:
            text += QLatin1Char(escaped);
            break;  // \" \\ and \/
        }
    }
    flush();
    ++at;
    return text;
}

}  // namespace

std::optional<TDuplicateKey> FindDuplicateKey(const QByteArray &json)
{
    std::vector<Container> open;
    const auto childStep = [&open] {
        if (open.empty())
            return QString();
        const Container &parent = open.back();
        return parent.object ? parent.lastKey : QString::number(parent.index);
    };
    for (qsizetype at = 0; at < json.size();) {
        const char c = json[at];
        if (c == '"') {
            // Strings are consumed whole, so brackets, commas and colons inside them are not taken
            // for structure. `at` is then already past the string, hence the `continue` below.
            const QString text = ReadString(json, at);
            if (open.empty() || !open.back().object || !open.back().expectingKey)
                continue;
            Container &object = open.back();
            if (object.keys.contains(text)) {
                TDuplicateKey duplicate{{}, text};
                // The root has no step, so the path starts at 1. In {"controls": [{}, {"a": 1,
                // "a": 2}]} the open steps are "", "controls" and "1", which gives the path
                // {"controls", "1"}.
                for (size_t i = 1; i < open.size(); ++i)
                    duplicate.path << open[i].step;
                return duplicate;
            }
            object.keys.insert(text);
            object.lastKey = text;
            continue;
        }
        if (c == '{' || c == '[') {
            Container opened;
            opened.object = c == '{';
            opened.step = childStep();
            open.push_back(std::move(opened));
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == ':' && !open.empty()) {
            // Until the next comma, a string in this object is a value.
            open.back().expectingKey = false;
        } else if (c == ',' && !open.empty()) {
            ++open.back().index;
            open.back().expectingKey = true;
        }
        ++at;
    }
    return std::nullopt;
}
