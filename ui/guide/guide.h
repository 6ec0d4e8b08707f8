#pragma once
// The guide of one step window in guided mode. It shows an instruction band where the page
// has room, frames the box the band talks about, answers clicks that land on nothing the
// learner needs, and checks the boxes when the step's button is pressed: a wrong box keeps
// the step, takes the focus and is named in the band, until the presses the layout allows
// are used up and the next one goes on anyway.
//
// What is typed is read in memory, only to check it against its box's rule; no text the
// learner typed ever reaches the band, a prompt or anywhere else.

#include "layout/guide.h"
#include "schema/formclass.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <vector>

class TButton;
class TForm;

// The band: pale, with dark text, wrapped in at most two lines; its place, font and margins
// are the guide's to set (TGuide::Place).
class TGuideBand : public QLabel {
    Q_OBJECT
public:
    explicit TGuideBand(QWidget *parent);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The frame and pale fill over the box the band talks about; clicks go through it.
class TGuideHighlight : public QWidget {
    Q_OBJECT
public:
    explicit TGuideHighlight(QWidget *parent);
    // Frame width in the window's own pixels, whole device pixels at any scale.
    static constexpr int kFrame = 3;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TGuide : public QObject {
    Q_OBJECT
public:
    // What the guide needs of the lesson around it.
    struct Lesson {
        std::function<QString()> takeNote;               // said first instead of the praise, once
        std::function<void(const QString &)> leaveNote;  // for the next window
        std::function<void()> startAgain;
    };

    TGuide(TForm &form, const TGuideLayout &layout, Lesson lesson);

    // A highlight blinks at this pace: on, off, on … never faster than twice a second.
    static constexpr std::chrono::milliseconds kBlinkHalf{300};
    static constexpr int kBlinks = 2;

    QString BandText() const { return m_band->text(); }
    // The box or button the band talks about.
    QWidget *Highlighted() const { return m_target; }
    const TGuideBand &Band() const { return *m_band; }
    const TGuideHighlight &Highlight() const { return *m_highlight; }
    // Presses of the step's button that a wrong box held back.
    int FailedPresses() const { return m_failures; }

    // The same band text again (F1, a click on the band).
    void Repeat();
    // Said before the instruction until the learner acts, in place of the praise.
    void Lead(const QString &text);

signals:
    // The band has a new text, or the learner asked to hear it again.
    void Prompt(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Box {
        const TGuideBox *rule;
        QWidget *control;
        QWidget *other;  // EqualTo
        QRegularExpression pattern;
    };

    bool Met(const Box &box) const;
    const Box *FirstUnmet() const;
    void Opened();
    void Changed();
    void Update();
    void Say(const QString &text, QWidget *target);
    // Band, highlight and «again» where the window's present scale puts them.
    void Place();
    void Pressed(TObject *sender);
    void ClickedAt(QWidget *on, QPoint at);
    QWidget *Control(const QString &name) const;

    TForm &m_form;
    TGuideLayout m_layout;
    Lesson m_lesson;
    std::vector<Box> m_boxes;
    TButton *m_button = nullptr;
    std::function<void(TObject *)> m_goOn;  // what the button does unguided
    TButton *m_again = nullptr;
    TGuideBand *m_band = nullptr;
    TGuideHighlight *m_highlight = nullptr;
    QPointer<QWidget> m_target;
    QString m_lead;     // said before the instruction, until the learner acts
    QString m_message;  // a reply to a click or a press, until the target or a box changes
    QWidget *m_messageFor = nullptr;
    QString m_describedOwn;  // the target's own accessible description
    int m_failures = 0;
    QTimer m_blink;
    int m_blinksLeft = 0;
};

// Where a rectangle of the layout lies in the window, at the window's layout scale, as its
// controls lie: the one place the guide's rectangles are scaled.
QRect ToWindow(const TForm &form, const QRect &layoutRect);
