#pragma once
// The one exception the toolkit raises: a window or picture that cannot be built.
// It carries a message meant for the person who started the program.

#include <QString>

#include <stdexcept>

class EToolkitError : public std::runtime_error {
public:
    explicit EToolkitError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};
