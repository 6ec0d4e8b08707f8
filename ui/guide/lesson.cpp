/*
 * Ties the guides of successive windows together: Guide gives each guide callbacks that read and
 * write this object's state, so a note left by one window is said by a later one, and the speech
 * notice is said at most once across them. The callbacks capture this, so they must not run once
 * the lesson is gone.
 */
#include "guide/lesson.h"

#include "window/tform.h"

void TGuidedLesson::Adjust(TFormLayout &layout)
{
    if (layout.guide && layout.guide->clientHeight)
        layout.clientSize.setHeight(*layout.guide->clientHeight);
}

TGuide *TGuidedLesson::Guide(TForm &form)
{
    if (!form.Layout().guide)
        return nullptr;
    TGuide::Lesson lesson;
    lesson.takeNote = [this, noSpeech = form.Layout().guide->noSpeech] {
        // The speech notice goes first and returns early, so a waiting m_note is kept for the next
        // call.
        if (m_speechNotice == SpeechNotice::Due && !noSpeech.isEmpty()) {
            m_speechNotice = SpeechNotice::Said;
            return noSpeech;
        }
        return std::exchange(m_note, QString());
    };
    lesson.leaveNote = [this](const QString &note) {
        m_note = note;
    };
    lesson.startAgain = [this] {
        m_note.clear();
        emit StartAgainAsked();
    };
    auto *guide = new TGuide(form, *form.Layout().guide, std::move(lesson));
    connect(guide, &TGuide::Prompt, this, &TGuidedLesson::Prompt);
    m_guides.removeAll(nullptr);
    m_guides.append(guide);
    return guide;
}

void TGuidedLesson::SpeechUnavailable()
{
    if (m_speechNotice != SpeechNotice::None)
        return;
    m_speechNotice = SpeechNotice::Due;
    for (TGuide *guide : std::as_const(m_guides)) {
        auto *form = guide ? static_cast<TForm *>(guide->parent()) : nullptr;
        if (!form || !form->isVisible() || form->Layout().guide->noSpeech.isEmpty())
            continue;
        m_speechNotice = SpeechNotice::Said;
        guide->Lead(form->Layout().guide->noSpeech);
        return;
    }
}
