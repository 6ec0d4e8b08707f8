/*
 * Holds either a value or an error text; test it with bool before dereferencing, which requires a
 * value.
 */
#pragma once
// A value or the message that says why there is none.

#include <QString>

#include <optional>
#include <utility>

template <class T>
class TResult {
public:
    TResult(T value) : m_value(std::move(value)) {}
    static TResult Failure(QString message) { return TResult(std::move(message), 0); }

    explicit operator bool() const { return m_value.has_value(); }
    const T &operator*() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const QString &Error() const { return m_error; }

private:
    // The unused int keeps this constructor distinct from the value one even when T is QString.
    TResult(QString message, int) : m_error(std::move(message)) {}
    std::optional<T> m_value;
    QString m_error;
};
