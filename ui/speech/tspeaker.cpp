#include "speech/tspeaker.h"

#include "speech/speechworker.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <cstdio>
#include <optional>

namespace {

// How long closing waits for the speech thread before leaving it to the process's exit.
constexpr std::chrono::milliseconds kCloseWait{1000};

const QString kNotBuilt = QStringLiteral("Озвучивание подсказок в этой сборке тренажёра недоступно: "
                                         "подсказки будут только на экране.");

}  // namespace

TSpeaker::TSpeaker(QObject *parent) : QObject(parent)
{
    m_promptLife.setSingleShot(true);
    m_promptLife.setInterval(kPromptLife);
    connect(&m_promptLife, &QTimer::timeout, this, &TSpeaker::Drop);
    m_openWait.setSingleShot(true);
    m_openWait.setInterval(kOpenWait);
    connect(&m_openWait, &QTimer::timeout, this, &TSpeaker::Drop);
    if (!Built()) {
        // Once the caller has connected to Unavailable.
        QMetaObject::invokeMethod(
            this, [this] { Refuse(kNotBuilt); }, Qt::QueuedConnection);
        return;
    }
    // Not the speaker's child: the thread may have to outlive it (the destructor).
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("speech"));
    m_worker = new TSpeechWorker;
    m_worker->moveToThread(thread);
    connect(m_worker, &TSpeechWorker::Ready, this, &TSpeaker::Opened);
    connect(m_worker, &TSpeechWorker::Accepted, this, &TSpeaker::Accepted);
    connect(m_worker, &TSpeechWorker::Dropped, this, &TSpeaker::Dropped);
    connect(m_worker, &TSpeechWorker::Unavailable, this, &TSpeaker::Refuse);
    thread->start();
    QMetaObject::invokeMethod(m_worker, &TSpeechWorker::Open, Qt::QueuedConnection);
    m_openWait.start();
}

TSpeaker::~TSpeaker()
{
    if (!m_worker) {
        return;
    }
    disconnect(m_worker, nullptr, this, nullptr);
    m_worker->Withdraw(m_lastPrompt);
    QThread *thread = m_worker->thread();
    QMetaObject::invokeMethod(m_worker, &TSpeechWorker::Close, Qt::QueuedConnection);
    if (thread->wait(QDeadlineTimer(kCloseWait))) {
        delete m_worker;
        delete thread;
        return;
    }
    // Still waiting on a service that does not answer: the thread and its worker are
    // left to the process's exit (a QThread deleted while it runs ends the program),
    // where a pointer kept to them says they are meant to live on.
    static auto *leftBehind = new QList<QThread *>;
    leftBehind->append(thread);
}

bool TSpeaker::Built()
{
#ifdef MAILTRAINER_HAVE_SPEECH
    return true;
#else
    return false;
#endif
}

void TSpeaker::Say(const QString &prompt)
{
    if (prompt.isEmpty()) {
        return;
    }
    if (!Built()) {
        Refuse(kNotBuilt);
    }
#ifndef MAILTRAINER_HAVE_DBUS
    if (QAccessible::isActive()) {
        emit Dropped(prompt);
        return;
    }
#endif
    if (m_unavailable || !m_worker) {
        emit Dropped(prompt);
        return;
    }
    if (const std::optional<QString> replaced = m_worker->Offer(++m_lastPrompt, prompt)) {
        emit Dropped(*replaced);
    }
    // Until the engine is open, or given up on, the prompt waits for it.
    if (m_ready || !m_openWait.isActive()) {
        m_promptLife.start();
    }
    QMetaObject::invokeMethod(m_worker, &TSpeechWorker::Take, Qt::QueuedConnection);
}

void TSpeaker::Opened()
{
    m_ready = true;
    m_openWait.stop();
    m_promptLife.start();
    emit Ready();
}

void TSpeaker::Drop()
{
    if (const std::optional<QString> prompt = m_worker->Withdraw(m_lastPrompt)) {
        emit Dropped(*prompt);
    }
}

void TSpeaker::Refuse(const QString &reason)
{
    if (m_unavailable) {
        return;
    }
    m_unavailable = true;
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    emit Unavailable(reason);
}
