/*
 * Leads the user through a form: picks the control to deal with next, frames it with a highlight
 * and puts the words for it in a band. Edits, focus changes, clicks and the window's opening
 * adjust the lead or the message, then go through Update, which picks the target, and Say, which
 * shows the result. The form's button has its handler taken over, so a press with an unmet box is
 * turned back until the retries run out, and only then reaches the original handler. Controls are
 * found by name, so the form must hold them before the guide is built.
 */
#include "guide/guide.h"

#include "controls/fonts.h"
#include "controls/tbutton.h"
#include "controls/tcombobox.h"
#include "controls/tedit.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/tmemo.h"
#include "window/fitscale.h"
#include "window/tform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <cmath>

namespace {

// Dark text on pale yellow, and a deep yellow frame that stands out on the pages' white,
// grey and blue alike.
const QColor kBandBackground(0xff, 0xf5, 0xc4);
const QColor kBandText(0x1a, 0x1a, 0x1a);
const QColor kHighlightFrame(0xe6, 0xa7, 0x00);
const QColor kHighlightFill(0xff, 0xd8, 0x00, 0x40);

// Any other kind of control, a combo box or null included, gives empty text, so a text rule sees
// it as not filled in.
QString TextOf(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return QString();
}

}  // namespace

QRect ToWindow(const TForm &form, const QRect &layoutRect) { return ScaledRect(layoutRect, form.LayoutScale()); }

TGuideBand::TGuideBand(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("GuideBand"));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBandBackground);
    colours.setColor(QPalette::WindowText, kBandText);
    setPalette(colours);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TGuideBand::mousePressEvent(QMouseEvent *event)
{
    // Accepted so the press does not travel on to the form, where the guide's event filter would
    // answer it as a stray click.
    event->accept();
    emit Clicked();
}

TGuideHighlight::TGuideHighlight(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuideHighlight"));
    // Lies over the box it frames, so presses must pass through to that box.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TGuideHighlight::paintEvent(QPaintEvent *)
{
    // In device pixels, the frame a whole number of them wide: no edge is blended at any scale.
    // At a fractional ratio the highlight's corner falls between device pixels: it is drawn
    // from the nearest one, as the box under it is.
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QPoint corner = mapTo(window(), QPoint(0, 0));
    const QPointF exact = QPointF(corner) * ratio;
    const QPoint first = exact.toPoint();
    painter.scale(1 / ratio, 1 / ratio);
    painter.translate(QPointF(first) - exact);
    // The two edges are rounded, not the width: at ratio 1.5 a corner at 3 and a width of 11 give
    // edges 4.5, rounded to 5, and 21, so 16 pixels.
    const QRect area(0, 0, qRound((corner.x() + width()) * ratio) - first.x(),
                     qRound((corner.y() + height()) * ratio) - first.y());
    const int frame = static_cast<int>(std::ceil(kFrame * ratio));
    painter.fillRect(area.adjusted(frame, frame, -frame, -frame), kHighlightFill);
    painter.fillRect(QRect(area.left(), area.top(), area.width(), frame), kHighlightFrame);
    // QRect::bottom() is the last row inside, hence the + 1: with height 20 and frame 3 the strip
    // covers rows 17 to 19.
    painter.fillRect(QRect(area.left(), area.bottom() - frame + 1, area.width(), frame), kHighlightFrame);
    painter.fillRect(QRect(area.left(), area.top(), frame, area.height()), kHighlightFrame);
    painter.fillRect(QRect(area.right() - frame + 1, area.top(), frame, area.height()), kHighlightFrame);
}

TGuide::TGuide(TForm &form, const TGuideLayout &layout, Lesson lesson)
    : QObject(&form), m_form(form), m_layout(layout), m_lesson(std::move(lesson))
{
    setObjectName(QStringLiteral("Guide"));
    for (const TGuideBox &rule : m_layout.boxes) {
        // Keeps a pointer into m_layout.boxes, so that list must not change while the guide lives.
        Box box{&rule, Control(rule.control), rule.other.isEmpty() ? nullptr : Control(rule.other), {}};
        // Anchored so the whole text must match: a pattern for digits refuses "12a".
        if (rule.rule == TGuideRuleKind::Pattern)
            box.pattern = QRegularExpression(QRegularExpression::anchoredPattern(rule.pattern));
        m_boxes.push_back(box);
        if (auto *edit = qobject_cast<QLineEdit *>(box.control))
            connect(edit, &QLineEdit::textChanged, this, &TGuide::Changed);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(box.control))
            connect(memo, &QPlainTextEdit::textChanged, this, &TGuide::Changed);
        else if (auto *list = qobject_cast<QComboBox *>(box.control))
            connect(list, &QComboBox::currentIndexChanged, this, &TGuide::Changed);
    }

    m_button = qobject_cast<TButton *>(Control(m_layout.button));
    // The form's own handler must be set before this point; it is kept in m_goOn for Pressed to
    // call.
    m_goOn = std::exchange(m_button->OnClick, [this](TObject *sender) { Pressed(sender); });

    // Pictures and labels take no input of their own: a press on them is a press on the page.
    form.installEventFilter(this);
    for (QWidget *child : form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<TImage *>(child) || qobject_cast<TLabel *>(child))
            child->installEventFilter(this);

    if (m_layout.again) {
        auto *again = m_again = new TButton(m_layout.again->common, m_layout.again->own, &form);
        again->OnClick = [this](TObject *) {
            m_lesson.startAgain();
        };
        // Finds the control with the highest tab order below the new button's: with 1, 2 and 5
        // laid out and the button at 3, it follows 2. With none lower, it stays at the end of the
        // chain.
        const TControlLayout *last = nullptr;
        for (const TControlLayout &c : form.Layout().controls)
            if (c.TakesFocus() && c.tabOrder < m_layout.again->common.tabOrder &&
                (!last || c.tabOrder > last->tabOrder))
                last = &c;
        if (last)
            QWidget::setTabOrder(Control(last->name), again);
        again->raise();
    }

    m_highlight = new TGuideHighlight(&form);
    m_band = new TGuideBand(&form);
    m_band->raise();
    Place();
    // A window drawn smaller to fit its screen is so before it shows, and again whenever
    // a change of the screens under it fits it anew.
    connect(&form, &TForm::LayoutScaleChanged, this, &TGuide::Place);
    connect(m_band, &TGuideBand::Clicked, this, &TGuide::Repeat);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), &form);
    connect(f1, &QShortcut::activated, this, &TGuide::Repeat);

    // The signal covers the whole application, so focus moving to another window, or to nothing,
    // is ignored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == &m_form)
            Update();
    });
    m_blink.setInterval(kBlinkHalf);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_highlight->setVisible(!m_highlight->isVisible());
        if (--m_blinksLeft <= 0) {
            m_blink.stop();
            // ClickedAt hides the highlight first and asks for an even number of toggles, which
            // would end hidden: four give show, hide, show, hide. This puts it back.
            m_highlight->show();
        }
    });
    Update();
}

// Works from the layout's own numbers each time, so repeated scale changes do not build on each
// other.
void TGuide::Place()
{
    const qreal scale = m_form.LayoutScale();
    m_band->setGeometry(ToWindow(m_form, m_layout.band));
    m_band->setFont(ScaledFont(ToQFont(m_layout.font), scale));
    const int margin = qRound(m_layout.bandMargin * scale);
    m_band->setContentsMargins(margin, 0, margin, 0);  // the lines stay centred
    if (m_again) {
        const TControlCommon &laid = m_layout.again->common;
        m_again->setGeometry(ToWindow(m_form, QRect(laid.left, laid.top, laid.width, laid.height)));
        if (laid.font)
            m_again->setFont(ScaledFont(ToQFont(*laid.font), scale));
    }
    // No target yet on the constructor's first call; Say sets the geometry when it picks one.
    if (m_target)
        m_highlight->setGeometry(m_target->geometry());
}

QWidget *TGuide::Control(const QString &name) const
{
    return m_form.findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

bool TGuide::Met(const Box &box) const
{
    switch (box.rule->rule) {
    case TGuideRuleKind::NotEmpty:
        return !TextOf(box.control).trimmed().isEmpty();
    case TGuideRuleKind::Pattern:
        return box.pattern.match(TextOf(box.control)).hasMatch();
    case TGuideRuleKind::MinLength:
        // Counts code points, not UTF-16 units, so an emoji stored as a surrogate pair counts
        // once.
        return TextOf(box.control).toUcs4().size() >= box.rule->length;
    case TGuideRuleKind::EqualTo: {
        const QString text = TextOf(box.control);
        // Two blank boxes are equal but do not meet the rule.
        return !text.isEmpty() && text == TextOf(box.other);
    }
    case TGuideRuleKind::Chosen:
        // The cast is unchecked: this rule must name a combo box. Index -1 is its blank state.
        return static_cast<const QComboBox *>(box.control)->currentIndex() >= 0;
    }
    return false;
}

const TGuide::Box *TGuide::FirstUnmet() const
{
    for (const Box &box : m_boxes)
        if (!Met(box))
            return &box;
    return nullptr;
}

bool TGuide::eventFilter(QObject *watched, QEvent *event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // must not start the greeting over.
    if (watched == &m_form && event->type() == QEvent::Show && !event->spontaneous())
        Opened();
    if (event->type() == QEvent::MouseButtonPress) {
        auto *widget = static_cast<QWidget *>(watched);
        ClickedAt(widget, static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    // Only watches: the event still goes on to its usual receiver.
    return false;
}

void TGuide::Opened()
{
    const QString note = m_lesson.takeNote ? m_lesson.takeNote() : QString();
    m_lead = note.isEmpty() ? m_layout.praise : note;
    m_message.clear();
    Update();
}

void TGuide::Changed()
{
    m_lead.clear();
    m_message.clear();
    Update();
}

// An unmet box with the focus comes before the first unmet one, so boxes can be filled in any
// order: with A and B unmet and the focus in B, B is asked for, then A once B is met, then the
// button.
void TGuide::Update()
{
    const QWidget *focus = m_form.focusWidget();
    const Box *current = nullptr;
    for (const Box &box : m_boxes)
        if (box.control == focus && !Met(box))
            current = &box;
    if (!current)
        current = FirstUnmet();
    QWidget *target = current ? current->control : m_button;
    // A message holds only while its control is the target; once the target moves it is dropped
    // and does not return.
    if (!m_message.isEmpty() && target == m_messageFor) {
        Say(m_message, target);
        return;
    }
    m_message.clear();
    const QString ask = current ? current->rule->ask : m_layout.buttonAsk;
    Say(m_lead.isEmpty() ? ask : m_lead + QLatin1Char(' ') + ask, target);
}

void TGuide::Say(const QString &text, QWidget *target)
{
    if (target != m_target) {
        // The old target gets its own description back before the new one's is saved. Saving must
        // come before the guide's text is set below, or that text would be restored as the
        // control's own.
        if (m_target)
            m_target->setAccessibleDescription(m_describedOwn);
        m_describedOwn = target->accessibleDescription();
        m_target = target;
        m_highlight->setGeometry(target->geometry());
        m_highlight->raise();
        m_band->raise();
    }
    // A screen reader hears the band with the box it talks about; told only of a change.
    if (target->accessibleDescription() != text)
        target->setAccessibleDescription(text);
    // Prompt goes out only when the words change; Repeat sends the same words again on request.
    if (text == m_band->text())
        return;
    m_band->setText(text);
    emit Prompt(text);
}

void TGuide::Repeat() { emit Prompt(m_band->text()); }

// The text stays in front of each ask until an edit, a button press or a click on the page clears
// it.
void TGuide::Lead(const QString &text)
{
    m_lead = text;
    m_message.clear();
    Update();
}

void TGuide::Pressed(TObject *sender)
{
    m_lead.clear();
    const Box *wrong = FirstUnmet();
    // Failures are counted over all boxes together: with retries at 2 and none used, two presses
    // are turned back and the third goes through, leaving the give-up note first.
    if (wrong && m_failures < m_layout.retries) {
        ++m_failures;
        wrong->control->setFocus(Qt::OtherFocusReason);
        m_message = wrong->rule->mend;
        m_messageFor = wrong->control;
        // Called directly because no focus change arrives when the box already has the focus.
        Update();
        return;
    }
    if (wrong && m_lesson.leaveNote)
        m_lesson.leaveNote(m_layout.giveUp);
    if (m_goOn)
        m_goOn(sender);
}

void TGuide::ClickedAt(QWidget *on, QPoint at)
{
    // A caption puts the cursor into its box, as a page in a browser does.
    if (const auto *label = qobject_cast<const TLabel *>(on); label && label->buddy()) {
        label->buddy()->setFocus(Qt::MouseFocusReason);
        return;
    }
    // Areas are tested in form coordinates, while a press on a picture or label arrives in that
    // control's own.
    const QPoint point = on == &m_form ? at : on->mapTo(&m_form, at);
    m_lead.clear();
    QString reply = m_layout.strayClick;
    // The loop does not stop at a match, so where areas overlap the last one listed gives the
    // reply.
    for (const TGuideArea &area : m_layout.areas)
        if (ToWindow(m_form, area.rect).contains(point))
            reply = area.text;
    m_message = reply;
    m_messageFor = m_target;
    Update();
    m_blinksLeft = 2 * kBlinks;
    m_highlight->hide();
    // Starting a running timer restarts it, so another click during the blinking begins the full
    // count again.
    m_blink.start();
}
