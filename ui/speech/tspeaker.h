#pragma once
// Speaks the guide's prompts aloud: in Russian, slower than the voice's own pace, through
// Qt's text-to-speech. Nothing here waits on the speech service. The engine is made, and
// every prompt handed to it, on a thread of its own; a prompt the service has not taken
// within kPromptLife is dropped, so a service that hangs (one whose module cannot open
// its audio device stops answering) leaves the trainer as it was. Prompts said while the
// engine opens wait for it, kOpenWait at most. A newer prompt replaces one not yet taken
// and cuts short one being spoken. While a screen reader runs, the trainer leaves the
// speaking to it and says nothing.
//
// Builds without Qt's speech module (MAILTRAINER_HAVE_SPEECH unset) keep the class and
// say once, through Unavailable(), that prompts cannot be spoken.

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class TSpeechWorker;

class TSpeaker : public QObject {
    Q_OBJECT

public:
    // How long a prompt may wait for the speech service before it is dropped.
    static constexpr std::chrono::milliseconds kPromptLife{2000};
    // How long opening the engine may take: the service lists its voices, which for
    // espeak-ng's thousands takes a second on a desktop and several on a slow machine.
    static constexpr std::chrono::milliseconds kOpenWait{15000};
    // The voice's rate, from -1 (slowest) through 0 (its own) to 1.
    static constexpr double kRate = -0.3;

    explicit TSpeaker(QObject *parent = nullptr);
    ~TSpeaker() override;

    // Returns at once; the prompt is spoken when the service takes it.
    void Say(const QString &prompt);

    // Whether this build can speak at all.
    static bool Built();

signals:
    // The engine is open: prompts go to the service from now on.
    void Ready();
    // The speech service took the prompt.
    void Accepted(const QString &prompt);
    // The prompt was not spoken: the service did not take it in time, or a screen reader
    // runs, or speech cannot be had.
    void Dropped(const QString &prompt);
    // Once, when speech cannot be had: no speech module in this build, no engine, no
    // Russian voice. reason: in Russian, for the person at the screen.
    void Unavailable(const QString &reason);

private:
    void Opened();
    void Drop();
    void Refuse(const QString &reason);

    TSpeechWorker *m_worker = nullptr;  // lives on its own thread
    QTimer m_promptLife;
    QTimer m_openWait;
    quint64 m_lastPrompt = 0;
    bool m_ready = false;
    bool m_unavailable = false;
};
