/*
 * Passes prompts from the GUI thread to a speech engine that may block, holding at most one prompt
 * waiting and one being served. Offer fills the waiting slot, Take moves it to the serving slot
 * and speaks it, and Withdraw empties whichever slot holds the given id. Both slots are guarded by
 * m_mutex, and id 0 marks a slot as empty. Until Open has made an engine, Take drops what it
 * finds.
 */
#include "speech/speechworker.h"

#include "speech/tspeaker.h"

#include <QLocale>
#include <QMutexLocker>
#include <QThread>

#include <chrono>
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

// How long the question whether a screen reader runs may take.
constexpr std::chrono::milliseconds kBusWait{500};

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
    QDBusMessage get =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    get.setAutoStartService(false);
    // No answer within 500 ms yields an error message, which counts as no screen reader, so the
    // prompt is spoken.
    const QDBusMessage reply = bus.call(get, QDBus::Block, int(kBusWait.count()));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
        reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
#else
    return false;
#endif
}

}  // namespace

std::optional<QString> TSpeechWorker::Offer(quint64 id, const QString &prompt)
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

std::optional<QString> TSpeechWorker::Withdraw(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    // An empty slot also has id 0: without this test Withdraw(0) would match it and return an
    // empty prompt instead of none.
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

void TSpeechWorker::Open()
{
#ifdef MAILTRAINER_HAVE_SPEECH
    // Made here and not in a constructor, so that the engine belongs to the speech thread.
    m_engine = new QTextToSpeech(this);
    if (m_engine->state() == QTextToSpeech::Error) {
        emit Unavailable(kNoEngine.arg(m_engine->errorString()));
        Shut();
        return;
    }
    QLocale russian;
    bool found = false;
    for (const QLocale &locale : m_engine->availableLocales()) {
        // The first Russian voice is taken, and a later one replaces it only if it is for Russia:
        // ru_UA then ru_RU ends with ru_RU.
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

void TSpeechWorker::Take()
{
    QString prompt;
    [[maybe_unused]] quint64 id = 0;
    {
        QMutexLocker lock(&m_mutex);
        // Two quick offers queue two Takes: the first gets the newer prompt, the second finds
        // nothing.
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
        // The lock is not held from here until the engine returns, so Offer and Withdraw never
        // wait on the service.
        const bool withheld = ScreenReaderRuns();
        if (!withheld) {
            m_engine->say(prompt);
        }
        QMutexLocker lock(&m_mutex);
        // If Withdraw(7) came while prompt 7 was being handed over, m_servingId is now 0 and its
        // caller has the prompt; a signal here would report it twice.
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

void TSpeechWorker::Close()
{
    Shut();
    QThread::currentThread()->quit();
}

void TSpeechWorker::Shut()
{
#ifdef MAILTRAINER_HAVE_SPEECH
    // Runs twice when Open fails and Close follows; the null pointer makes the second delete
    // harmless and tells Take there is no engine.
    delete m_engine;
    m_engine = nullptr;
#endif
}
