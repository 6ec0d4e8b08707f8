#pragma once
// Guided mode: the lesson that gives every step window its guide (guide.h), carries what
// a window that was left with wrong boxes has still to say into the next one, and starts
// the lesson again on request. Without guided mode there is no lesson and no guide.

#include "guide/guide.h"
#include "layout/layout.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TForm;

class TGuidedLesson : public QObject {
    Q_OBJECT
public:
    // A window's layout as guided mode shows it: with the client height its guide asks for.
    static void Adjust(TFormLayout &layout);

    // Gives a window just built its guide; a window whose layout has no guide gets none.
    TGuide *Guide(TForm &form);

    // Prompts were asked to be spoken and cannot be: the window on screen says so once,
    // or, between windows, the next one that opens.
    void SpeechUnavailable();

signals:
    // Every guide's prompts: a new band text, or one asked for again.
    void Prompt(const QString &text);
    // «Ещё раз»: fresh windows from the first step; the lesson stays.
    void StartAgainAsked();

private:
    QString m_note;  // for the next window to open
    QList<QPointer<TGuide>> m_guides;
    enum class SpeechNotice { None, Due, Said } m_speechNotice = SpeechNotice::None;
};
