// Says prompts through TSpeaker, one after another, and prints what became of each, for
// speech_tests.py to hold against what the speech service logged:
//
//   speak-prompts [--ready] PROMPT...
//
//   ready: PROMPT…      the engine opened (--ready: the first prompt waits for this)
//   accepted: PROMPT    the service took it
//   dropped: PROMPT     it was not spoken
//   unanswered: PROMPT  neither, within twice its life
//   unavailable: REASON speech cannot be had
//   say: N ms           the longest Say() call
//   closed: N ms        destroying the speaker
//
// The event loop's own timer ticks throughout: "stalled: N ms" reports the longest time it
// went without one, which is how long the GUI thread was kept waiting.

#include "speech/tspeaker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

void Print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QStringList prompts = application.arguments().mid(1);
    const bool waitReady = !prompts.isEmpty() && prompts.constFirst() == QLatin1String("--ready");
    if (waitReady) {
        prompts.removeFirst();
    }

    QElapsedTimer sinceTick;
    qint64 stalled = 0;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] { stalled = std::max(stalled, sinceTick.restart()); });
    sinceTick.start();
    ticks.start();

    auto *speaker = new TSpeaker;
    QString fate;
    QEventLoop loop;
    QObject::connect(speaker, &TSpeaker::Ready, [&] {
        Print(QStringLiteral("ready"));
        loop.quit();
    });
    QObject::connect(speaker, &TSpeaker::Accepted, [&](const QString &prompt) {
        Print(QStringLiteral("accepted: ") + prompt);
        fate = prompt;
        loop.quit();
    });
    QObject::connect(speaker, &TSpeaker::Dropped, [&](const QString &prompt) {
        Print(QStringLiteral("dropped: ") + prompt);
        fate = prompt;
        loop.quit();
    });
    QObject::connect(speaker, &TSpeaker::Unavailable, [&](const QString &reason) {
        Print(QStringLiteral("unavailable: ") + reason);
        loop.quit();
    });
    if (waitReady) {
        QTimer::singleShot(TSpeaker::kOpenWait, &loop, &QEventLoop::quit);
        loop.exec();
    }

    qint64 longestSay = 0;
    for (const QString &prompt : std::as_const(prompts)) {
        fate.clear();
        QElapsedTimer say;
        say.start();
        speaker->Say(prompt);
        longestSay = std::max(longestSay, say.elapsed());
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(2 * TSpeaker::kPromptLife + TSpeaker::kOpenWait);
        while (fate != prompt && deadline.isActive()) {
            loop.exec();
        }
        if (fate != prompt) {
            Print(QStringLiteral("unanswered: ") + prompt);
        }
    }

    QElapsedTimer close;
    close.start();
    delete speaker;
    const qint64 closed = close.elapsed();
    Print(QStringLiteral("say: %1 ms").arg(longestSay));
    Print(QStringLiteral("closed: %1 ms").arg(closed));
    Print(QStringLiteral("stalled: %1 ms").arg(stalled));
    return 0;
}
