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
    lesson.takeNote = [this] {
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
    return guide;
}
