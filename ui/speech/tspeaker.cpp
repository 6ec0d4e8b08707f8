#include "speech/tspeaker.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <cstdio>
#include <optional>
#include <utility>

#ifdef MAILTRAINER_HAVE_SPEECH
#include <QTextToSpeech>
#endif
#ifdef MAILTRAINER_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace {

// How long closing waits for the speech thread before leaving it to the process's exit.
constexpr std::chrono::milliseconds kCloseWait{1000};
// How long the question whether a screen reader runs may take.
constexpr std::chrono::milliseconds kBusWait{500};

const QString kNotBuilt = QStringLiteral("Озвучивание подсказок в этой сборке тренажёра недоступно: "
                                         "подсказки будут только на экране.");
const QString kNoEngine = QStringLiteral("Озвучивание подсказок недоступно (%1). "
                                         "Подсказки будут только на экране.");
const QString kNoRussian = QStringLiteral("Озвучивание подсказок недоступно: нет русского голоса. "
                                          "Подсказки будут только на экране.");

// A screen reader announces itself on the accessibility bus; asked without starting that
// bus, which only a desktop with assistive technology runs. Elsewhere Qt's own view of
// assistive technology stands in (QAccessible::isActive, read on the GUI thread).
[[maybe_unused]] bool ScreenReaderRuns()
{
#ifdef MAILTRAINER_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    get.setAutoStartService(false);
    const QDBusMessage reply = bus.call(get, QDBus::Block, int(kBusWait.count()));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
#else
    return false;
#endif
}

} // namespace

// The speech engine and the one prompt waiting for it. Offer and Withdraw are called on
// the GUI thread; the rest runs on the speech thread, where every call may wait on the
// service for as long as it likes.
class TSpeechWorker : public QObject {
    Q_OBJECT

public:
    // The prompt it replaces, if one was still waiting.
    std::optional<QString> Offer(quint64 id, const QString &prompt)
    {
        QMutexLocker lock(&m_mutex);
        std::optional<QString> replaced;
        if (m_pendingId != 0) {
            replaced = std::exchange(m_pending, QString());
        }
        m_pending = prompt;
        m_pendingId = id;
        return replaced;
    }

    // The prompt id unless the service has taken it already: waiting for the speech thread,
    // or handed to a service that has not answered yet (whose answer then goes unheard).
    std::optional<QString> Withdraw(quint64 id)
    {
        QMutexLocker lock(&m_mutex);
        if (id == 0) {
            return std::nullopt;
        }
        if (m_pendingId == id) {
            m_pendingId = 0;
            return std::exchange(m_pending, QString());
        }
        if (m_servingId == id) {
            m_servingId = 0;
            return std::exchange(m_serving, QString());
        }
        return std::nullopt;
    }

    void Open()
    {
#ifdef MAILTRAINER_HAVE_SPEECH
        m_engine = new QTextToSpeech(this);
        if (m_engine->state() == QTextToSpeech::Error) {
            emit Unavailable(kNoEngine.arg(m_engine->errorString()));
            Shut();
            return;
        }
        QLocale russian;
        bool found = false;
        for (const QLocale &locale : m_engine->availableLocales()) {
            if (locale.language() == QLocale::Russian && (!found || locale.territory() == QLocale::Russia)) {
                russian = locale;
                found = true;
            }
        }
        if (!found) {
            emit Unavailable(kNoRussian);
            Shut();
            return;
        }
        // The service's own voice for the language: the one its administrator chose.
        m_engine->setLocale(russian);
        m_engine->setRate(TSpeaker::kRate);
        emit Ready();
#endif
    }

    void Take()
    {
        QString prompt;
        quint64 id = 0;
        {
            QMutexLocker lock(&m_mutex);
            if (m_pendingId == 0) {
                return;
            }
            id = std::exchange(m_pendingId, 0);
            prompt = std::exchange(m_pending, QString());
#ifdef MAILTRAINER_HAVE_SPEECH
            if (m_engine) {
                m_servingId = id;
                m_serving = prompt;
            }
#endif
        }
#ifdef MAILTRAINER_HAVE_SPEECH
        if (m_engine) {
            const bool withheld = ScreenReaderRuns();
            if (!withheld) {
                m_engine->say(prompt);
            }
            QMutexLocker lock(&m_mutex);
            if (m_servingId != id) {
                return;  // given up on meanwhile
            }
            m_servingId = 0;
            m_serving.clear();
            lock.unlock();
            if (withheld) {
                emit Dropped(prompt);
            } else {
                emit Accepted(prompt);
            }
            return;
        }
#endif
        emit Dropped(prompt);
    }

    void Close()
    {
        Shut();
        QThread::currentThread()->quit();
    }

signals:
    void Ready();
    void Accepted(const QString &prompt);
    void Dropped(const QString &prompt);
    void Unavailable(const QString &reason);

private:
    void Shut()
    {
#ifdef MAILTRAINER_HAVE_SPEECH
        delete m_engine;
        m_engine = nullptr;
#endif
    }

    QMutex m_mutex;
    QString m_pending;
    quint64 m_pendingId = 0;
    QString m_serving;
    quint64 m_servingId = 0;
#ifdef MAILTRAINER_HAVE_SPEECH
    QTextToSpeech *m_engine = nullptr;
#endif
};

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
        QMetaObject::invokeMethod(this, [this] { Refuse(kNotBuilt); }, Qt::QueuedConnection);
        return;
    }
    // Not the speaker's child: the thread may have to outlive it (the destructor).
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("speech"));
    m_worker = new TSpeechWorker;
    m_worker->moveToThread(thread);
    connect(m_worker, &TSpeechWorker::Ready, this, &TSpeaker::Open);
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
    static QList<QThread *> leftBehind;
    leftBehind.append(thread);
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

void TSpeaker::Open()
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

#include "tspeaker.moc"
