#pragma once
// The speech engine behind TSpeaker and the one prompt waiting for it. Offer and Withdraw
// are called on the GUI thread; the rest runs on the speech thread, where every call may
// wait on the service for as long as it likes.

#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

class QTextToSpeech;

class TSpeechWorker : public QObject {
    Q_OBJECT

public:
    // The prompt it replaces, if one was still waiting.
    std::optional<QString> Offer(quint64 id, const QString &prompt);
    // The prompt id unless the service has taken it already: waiting for the speech thread,
    // or handed to a service that has not answered yet (whose answer then goes unheard).
    std::optional<QString> Withdraw(quint64 id);

    // On the speech thread: the engine made, the waiting prompt spoken, the engine let go.
    void Open();
    void Take();
    void Close();

signals:
    void Ready();
    void Accepted(const QString &prompt);
    void Dropped(const QString &prompt);
    void Unavailable(const QString &reason);

private:
    void Shut();

    QMutex m_mutex;
    QString m_pending;
    quint64 m_pendingId = 0;
    QString m_serving;
    quint64 m_servingId = 0;
    QTextToSpeech *m_engine = nullptr;  // none in a build without the speech module
};
