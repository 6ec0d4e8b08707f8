// Guided mode: the band, the highlight, the replies to clicks, the checks of the boxes when
// a step's button is pressed, the retries, «Ещё раз», and the prompts; and that without it
// no window has a guide. Built once per edition and run at the desktop scales 1, 1.5 and 2
// (a screen file each), and on screens that draw the windows smaller to fit them, where
// all the guide places follows the window's scale. Expected texts and places are read from
// the windows' layouts.

#include "inputclock.h"
#include "testmain.h"
#include "trainer.h"

#include "app/commandline.h"
#include "guide/lesson.h"
#include "window/fitscale.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

namespace {

// The program's start-up in guided mode.
struct TGuidedTrainer {
    TGuidedLesson lesson;  // outlives the windows, as in main
    TApplication application;

    TGuidedTrainer()
    {
        Application->Initialize();
        Application->SetLesson(&lesson);
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)
    }
};

TGuide *GuideOf(const TForm *form) { return form->findChild<TGuide *>(); }
const TGuideLayout &GuideLayoutOf(const TForm *form) { return *form->Layout().guide; }

template <class Control>
Control *Named(const TForm *form, const QString &name)
{
    Control *control = form->findChild<Control *>(name, Qt::FindDirectChildrenOnly);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

const TGuideBox &BoxRule(const TForm *form, const QString &control)
{
    const std::vector<TGuideBox> &boxes = GuideLayoutOf(form).boxes;
    return *std::find_if(boxes.begin(), boxes.end(), [&](const TGuideBox &b) { return b.control == control; });
}

void Type(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(text);
    else if (auto *list = qobject_cast<QComboBox *>(control))
        list->setCurrentIndex(text.isEmpty() ? -1 : text.toInt());
}

// What a learner who gets everything right types on steps 2 and 3.
const QList<QPair<const char *, QString>> kRight[] = {
    {},
    {{"Edit1", QStringLiteral("Анна")},
     {"Edit2", QStringLiteral("Петрова")},
     {"Edit3", QStringLiteral("anna.p")},
     {"Edit4", QStringLiteral("secret7")},
     {"Edit5", QStringLiteral("secret7")},
     {"ComboBox1", QStringLiteral("1")},
     {"Edit6", QStringLiteral("Мурка")},
     {"Edit7", QStringLiteral("RtW12U")}},
    {{"Edit1", QStringLiteral("ivanov@krugozor.example")},
     {"Edit2", QStringLiteral("Привет")},
     {"Memo1", QStringLiteral("Здравствуйте!")}},
};

void FillRight(const TForm *form, int step)
{
    for (const auto &[name, text] : kRight[step - 1])
        Type(Named<QWidget>(form, QLatin1String(name)), text);
}

void Press(TButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

QString Hex(QRgb colour) { return QStringLiteral("#%1").arg(colour & 0xffffff, 6, 16, QLatin1Char('0')); }

int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Every text the band of a window can show.
QStringList BandTexts(const TForm *form, const QString &before)
{
    const TGuideLayout &g = GuideLayoutOf(form);
    QStringList texts = {g.strayClick, g.buttonAsk,
                         g.praise + QLatin1Char(' ') + (g.boxes.empty() ? g.buttonAsk : g.boxes.front().ask)};
    if (!before.isEmpty())
        texts << before + QLatin1Char(' ') + (g.boxes.empty() ? g.buttonAsk : g.boxes.front().ask);
    if (!g.noSpeech.isEmpty())
        texts << g.noSpeech + QLatin1Char(' ') + (g.boxes.empty() ? g.buttonAsk : g.boxes.front().ask);
    for (const TGuideBox &box : g.boxes)
        texts << box.ask << box.mend;
    for (const TGuideArea &area : g.areas)
        texts << area.text;
    return texts;
}

}  // namespace

class TestGuide : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void commandLine_data();
    void commandLine();
    void withoutTheSwitchNoWindowHasAGuide();
    void band_data();
    void band();
    void rules_data();
    void rules();
    void givesUpAfterTheRetries();
    void highlightFollowsProgressAndFocus();
    void highlightIsCrisp();
    void clicksBesideTheControls();
    void promptsNeverCarryWhatIsTyped();
    void startAgainGivesFreshWindows();
    void noSpeechIsSaidOnce_data();
    void noSpeechIsSaidOnce();
};

void TestGuide::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("guided");
    QTest::addColumn<bool>("speak");
    QTest::newRow("nothing") << QStringList() << false << false;
    QTest::newRow("--guided") << QStringList{QStringLiteral("--guided")} << true << false;
    QTest::newRow("--speak is guided too") << QStringList{QStringLiteral("--speak")} << true << true;
    QTest::newRow("both") << QStringList{QStringLiteral("--guided"), QStringLiteral("--speak")} << true << true;
}

void TestGuide::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, guided);
    QFETCH(bool, speak);
    const TCommandLine line = ParseCommandLine(QStringList{QStringLiteral("mailtrainer")} + arguments);
    QCOMPARE(line.action, TCommandLine::Action::Run);
    QCOMPARE(line.guided, guided);
    QCOMPARE(line.speak, speak);
    const QString help = ParseCommandLine({QStringLiteral("mailtrainer"), QStringLiteral("--help")}).text;
    QVERIFY2(help.contains(QStringLiteral("--guided")) && help.contains(QStringLiteral("--speak")), qPrintable(help));
}

void TestGuide::withoutTheSwitchNoWindowHasAGuide()
{
    TTrainer trainer;
    for (TForm *form : StepForms()) {
        QVERIFY(form->Layout().guide);  // the data is there and checked all the same
        QVERIFY(!GuideOf(form));
        QVERIFY(!form->findChild<TGuideBand *>());
        QCOMPARE(form->size(), form->Layout().clientSize);
    }
    QVERIFY(!Form4->findChild<TButton *>(QStringLiteral("GuideAgain")));
    // Empty boxes still go on, and the buttons do just what they did.
    bool ended = RunEndsByItself([] {
        Press(Form1->Button1);
        Press(Form2->Button1);
        QVERIFY(Form3->isVisible());
        Press(Form3->Button1);
        QVERIFY(Form4->isVisible());
        Press(Form4->Button1);
    });
    QVERIFY(ended);
}

void TestGuide::band_data()
{
    QTest::addColumn<int>("step");
    for (int step = 1; step <= kStepCount; ++step)
        QTest::addRow("step%d", step) << step;
}

// The band lies inside the client area, over no control, over the picture's plain parts
// only, in text of at least 20 pixels that fits in two lines, whatever it says; on a window
// drawn smaller, all of it at the window's scale, and the window, grown for its band or not,
// still inside the screen's usable area.
void TestGuide::band()
{
    QFETCH(int, step);
    TGuidedTrainer trainer;
    TForm *form = StepForms()[step - 1];
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    TGuide *guide = GuideOf(form);
    QVERIFY(guide);
    const TGuideLayout &layout = GuideLayoutOf(form);
    const double scale = form->LayoutScale();
    qInfo("step %d drawn at %g of its layout", step, scale);
    QVERIFY(form->screen()->availableGeometry().contains(form->frameGeometry()));
    const QSize laid(form->Layout().clientSize.width(),
                     layout.clientHeight.value_or(form->Layout().clientSize.height()));
    QCOMPARE(form->size(), ScaledSize(laid, scale));
    const QRect band = guide->Band().geometry();
    QCOMPARE(band, ScaledRect(layout.band, scale));
    QVERIFY(form->rect().contains(band));
    for (const QWidget *child : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == &guide->Band() || child == &guide->Highlight() || qobject_cast<const TImage *>(child))
            continue;
        QVERIFY2(!child->geometry().intersects(band), qPrintable(child->objectName()));
    }
    if (layout.again) {
        const TControlCommon &c = layout.again->common;
        QCOMPARE(Named<TButton>(form, QStringLiteral("GuideAgain"))->geometry(),
                 ScaledRect(QRect(c.left, c.top, c.width, c.height), scale));
    }
    QCOMPARE(guide->Highlight().geometry(), guide->Highlighted()->geometry());
    // The page as drawn under the band, in device pixels: one plain colour.
    for (const TImage *image : form->findChildren<TImage *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect under = band.translated(-image->pos()) & QRect(QPoint(0, 0), image->size());
        if (under.isEmpty())
            continue;
        const QImage drawn = const_cast<TImage *>(image)->grab(under).toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb plain = drawn.pixel(0, 0);
        QString found;
        for (int y = 0; y < drawn.height() && found.isEmpty(); ++y)
            for (int x = 0; x < drawn.width() && found.isEmpty(); ++x)
                if (Distance(drawn.pixel(x, y), plain) > 12)
                    found = QStringLiteral("%1 at device pixel (%2, %3) of the band is %4 beside %5")
                                .arg(image->objectName())
                                .arg(x)
                                .arg(y)
                                .arg(Hex(drawn.pixel(x, y)), Hex(plain));
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
    const TGuideBand &shown = guide->Band();
    QVERIFY2(-layout.font.height >= 20, "the band's letters are at least 20 pixels high");
    QVERIFY2(std::abs(shown.font().pixelSize() - -layout.font.height * scale) <= 0.5,
             qPrintable(QStringLiteral("a font of %1 pixels").arg(shown.font().pixelSize())));
    const QFontMetrics metrics(shown.font());
    const QRect room = shown.contentsRect();
    const QString before = step > 1 ? GuideLayoutOf(StepForms()[step - 2]).giveUp : QString();
    for (const QString &text : BandTexts(form, before)) {
        const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap, text);
        QVERIFY2(
            needed.height() <= room.height() && needed.height() <= 2 * metrics.lineSpacing() + 1,
            qPrintable(QStringLiteral("«%1» needs %2 px of %3").arg(text).arg(needed.height()).arg(room.height())));
    }
#if !defined(__SANITIZE_THREAD__)  // a picture for a person; under the thread sanitizer writing it takes minutes
    // Named by the screen where it is not one of the desktop scales.
    const QString screen = qEnvironmentVariable("GUIDE_SCREEN", QStringLiteral("%1x").arg(form->devicePixelRatioF()));
    GrabWindow(*form,
               QStringLiteral("guided-%1-step%2-%3").arg(QStringLiteral(MAILTRAINER_EDITION)).arg(step).arg(screen));
#endif
}

void TestGuide::rules_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    const auto row = [](const char *name, int step, const char *control, const QString &typed, bool right) {
        QTest::newRow(name) << step << QString::fromLatin1(control) << typed << right;
    };
    row("name empty", 2, "Edit1", QString(), false);
    row("name spaces only", 2, "Edit1", QStringLiteral("   "), false);
    row("surname empty", 2, "Edit2", QString(), false);
    row("login in Cyrillic", 2, "Edit3", QStringLiteral("анна"), false);
    row("login too short", 2, "Edit3", QStringLiteral("an"), false);
    row("login starting with a dot", 2, "Edit3", QStringLiteral(".anna"), false);
    row("login of 31", 2, "Edit3", QStringLiteral("a").repeated(31), false);
    row("login of 30", 2, "Edit3", QStringLiteral("a").repeated(30), true);
    row("login with dot, hyphen, underscore", 2, "Edit3", QStringLiteral("anna.p-1_x"), true);
    row("password of 5", 2, "Edit4", QStringLiteral("12345"), false);
    row("passwords unequal", 2, "Edit5", QStringLiteral("secret8"), false);
    row("no question chosen", 2, "ComboBox1", QString(), false);
    row("answer empty", 2, "Edit6", QString(), false);
    row("code in the wrong case", 2, "Edit7", QStringLiteral("rtw12u"), false);
    row("code as drawn", 2, "Edit7", QStringLiteral("RtW12U"), true);
    row("recipient without a domain", 3, "Edit1", QStringLiteral("ivanov@"), false);
    row("recipient without @", 3, "Edit1", QStringLiteral("ivanov"), false);
    row("recipient right", 3, "Edit1", QStringLiteral("ivanov@krugozor.example"), true);
    row("subject empty", 3, "Edit2", QString(), false);
    row("letter of spaces and lines", 3, "Memo1", QStringLiteral("  \n "), false);
}

// Each rule through the real window: the others right, this box as typed, the button pressed.
void TestGuide::rules()
{
    QFETCH(int, step);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    TGuidedTrainer trainer;
    TForm *form = StepForms()[step - 1];
    TForm *next = StepForms()[step];
    form->Show();
    FillRight(form, step);
    QWidget *box = Named<QWidget>(form, control);
    Type(box, typed);
    Press(Named<TButton>(form, QStringLiteral("Button1")));
    QCOMPARE(next->isVisible(), right);
    QCOMPARE(form->isVisible(), !right);
    if (right)
        return;
    TGuide *guide = GuideOf(form);
    QCOMPARE(form->focusWidget(), box);
    QCOMPARE(guide->Highlighted(), box);
    QCOMPARE(guide->Highlight().geometry(), box->geometry());
    QCOMPARE(guide->BandText(), BoxRule(form, control).mend);
    QCOMPARE(guide->FailedPresses(), 1);
    // Mended, the band goes on to the button.
    FillRight(form, step);
    QCOMPARE(guide->BandText(), GuideLayoutOf(form).buttonAsk);
    QCOMPARE(guide->Highlighted(), static_cast<QWidget *>(Named<TButton>(form, QStringLiteral("Button1"))));
}

void TestGuide::givesUpAfterTheRetries()
{
    TGuidedTrainer trainer;
    Form2->Show();
    const int retries = GuideLayoutOf(Form2).retries;
    QVERIFY(retries > 0);
    for (int press = 1; press <= retries; ++press) {
        Press(Form2->Button1);
        QVERIFY(Form2->isVisible());
        QCOMPARE(GuideOf(Form2)->FailedPresses(), press);
    }
    Press(Form2->Button1);  // the next press goes on, wrong boxes and all
    QVERIFY(Form3->isVisible() && !Form2->isVisible());
    const QString said = GuideOf(Form3)->BandText();
    QVERIFY2(said.startsWith(GuideLayoutOf(Form2).giveUp), qPrintable(said));
    QVERIFY2(!said.contains(GuideLayoutOf(Form3).praise), qPrintable(said));
    // A step done right opens with praise.
    FillRight(Form3, 3);
    Press(Form3->Button1);
    QVERIFY(Form4->isVisible());
    QVERIFY2(GuideOf(Form4)->BandText().startsWith(GuideLayoutOf(Form4).praise),
             qPrintable(GuideOf(Form4)->BandText()));
}

void TestGuide::highlightFollowsProgressAndFocus()
{
    TGuidedTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    TGuide *guide = GuideOf(Form2);
    QCOMPARE(guide->Highlighted(), static_cast<QWidget *>(Form2->Edit1));
    QVERIFY2(guide->BandText().startsWith(GuideLayoutOf(Form2).praise), qPrintable(guide->BandText()));
    Form2->Edit1->setText(QStringLiteral("Анна"));
    QCOMPARE(guide->Highlighted(), static_cast<QWidget *>(Form2->Edit2));
    QCOMPARE(guide->BandText(), BoxRule(Form2, QStringLiteral("Edit2")).ask);
    Form2->Edit5->setFocus();  // the learner goes ahead: the box with the cursor is the one
    QTRY_COMPARE(guide->Highlighted(), static_cast<QWidget *>(Form2->Edit5));
    QCOMPARE(guide->BandText(), BoxRule(Form2, QStringLiteral("Edit5")).ask);
    // What a screen reader hears with the box: the band's text, as its description.
    QCOMPARE(Form2->Edit5->accessibleDescription(), guide->BandText());
    QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(Form2->Edit5);
    QVERIFY(heard);
    QCOMPARE(heard->text(QAccessible::Description), guide->BandText());
    Form2->Edit1->setFocus();  // a box already right: the first one still to fill
    QTRY_COMPARE(guide->Highlighted(), static_cast<QWidget *>(Form2->Edit2));
    QVERIFY(Form2->Edit5->accessibleDescription().isEmpty());
}

// The frame is whole device pixels of one colour at every scale: no edge blended.
void TestGuide::highlightIsCrisp()
{
    TGuidedTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    TGuide *guide = GuideOf(Form2);
    const QImage shown = Form2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    const QRect box = guide->Highlight().geometry();
    const int y = qRound((box.top() + box.height() / 2) * ratio);
    const int left = qRound(box.left() * ratio);
    const int right = qRound((box.right() + 1) * ratio) - 1;
    const QRgb frame = shown.pixel(left + 1, y);
    int fromLeft = 0;
    while (shown.pixel(left + fromLeft, y) == frame)
        ++fromLeft;
    int fromRight = 0;
    while (shown.pixel(right - fromRight, y) == frame)
        ++fromRight;
    const int wanted = static_cast<int>(std::ceil(TGuideHighlight::kFrame * ratio));
    QVERIFY2(fromLeft >= wanted && fromRight >= wanted,
             qPrintable(QStringLiteral("%1 and %2 device pixels of %3").arg(fromLeft).arg(fromRight).arg(Hex(frame))));
    // Deep enough to see on the white page: far from white in some channel.
    QVERIFY2(Distance(frame, qRgb(255, 255, 255)) >= 100, qPrintable(Hex(frame)));
    // Inside the frame, a fill that is neither the box's white nor the frame.
    const QRgb fill = shown.pixel(left + fromLeft + 2, y);
    QVERIFY2(fill != qRgb(255, 255, 255) && fill != frame, qPrintable(Hex(fill)));
}

void TestGuide::clicksBesideTheControls()
{
    TInputClock clock;
    TGuidedTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    clock.now += std::chrono::seconds(1);
    TGuide *guide = GuideOf(Form2);
    const QWidget *highlight = &guide->Highlight();
    // On the page picture, left of the form: nothing to press there.
    QElapsedTimer blink;
    QTest::mouseClick(Form2->Image1, Qt::LeftButton, {}, QPoint(40, 300));
    blink.start();
    QCOMPARE(guide->BandText(), GuideLayoutOf(Form2).strayClick);
    QVERIFY(!highlight->isVisible());
    QTRY_VERIFY(highlight->isVisible());
    QVERIFY2(blink.elapsed() >= 250, "a blink no faster than twice a second");
    QTRY_VERIFY(!highlight->isVisible());
    QTRY_VERIFY(highlight->isVisible());
    // A caption puts the cursor into its box.
    QTest::mouseClick(Form2->Label3, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->Edit3));
    QCOMPARE(guide->Highlighted(), static_cast<QWidget *>(Form2->Edit3));

    // A click area answers with its own text; elsewhere on the page, the usual reply.
    Form2->Hide();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    clock.now += std::chrono::seconds(1);
    const TGuideLayout &step1 = GuideLayoutOf(Form1);
    QVERIFY(!step1.areas.empty());
    const TGuideArea &area = step1.areas.front();
    QTest::mouseClick(Form1->Image1, Qt::LeftButton, {},
                      Form1->Image1->mapFrom(Form1, ScaledRect(area.rect, Form1->LayoutScale()).center()));
    QCOMPARE(GuideOf(Form1)->BandText(), area.text);
    QCOMPARE(GuideOf(Form1)->Highlighted(), static_cast<QWidget *>(Form1->Button1));
    // The input guard comes first: the second click of a double-click that showed a step
    // is not a click on the page.
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, Form1->Button1->geometry().center());
    QVERIFY(Form2->isVisible());
    const QString opened = GuideOf(Form2)->BandText();
    QTest::mouseClick(Form2->windowHandle(), Qt::LeftButton, {}, Form2->Image1->mapTo(Form2, QPoint(40, 300)));
    QCOMPARE(GuideOf(Form2)->BandText(), opened);
}

void TestGuide::promptsNeverCarryWhatIsTyped()
{
    TInputClock clock;
    TGuidedTrainer trainer;
    QSignalSpy prompts(&trainer.lesson, &TGuidedLesson::Prompt);
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    clock.now += std::chrono::seconds(1);
    TGuide *guide = GuideOf(Form2);
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts.last().at(0).toString(), guide->BandText());
    const QString typed[] = {QStringLiteral("Zinaida"), QStringLiteral("Kukushkina"), QStringLiteral("zina.k"),
                             QStringLiteral("tajna99"), QStringLiteral("tajna98")};
    QLineEdit *boxes[] = {Form2->Edit1, Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5};
    for (int i = 0; i < 5; ++i) {
        boxes[i]->setFocus();
        QTest::keyClicks(boxes[i], typed[i]);
    }
    Press(Form2->Button1);  // the repeat differs: a mend
    QCOMPARE(guide->BandText(), BoxRule(Form2, QStringLiteral("Edit5")).mend);
    QCOMPARE(prompts.last().at(0).toString(), guide->BandText());
    for (const QList<QVariant> &prompt : prompts)
        for (const QString &text : typed)
            QVERIFY2(!prompt.at(0).toString().contains(text), qPrintable(prompt.at(0).toString()));
    // F1 and a click on the band say it again.
    const qsizetype before = prompts.size();
    QTest::keyClick(Form2, Qt::Key_F1);
    QCOMPARE(prompts.size(), before + 1);
    QTest::mouseClick(const_cast<TGuideBand *>(&guide->Band()), Qt::LeftButton);
    QCOMPARE(prompts.size(), before + 2);
    QCOMPARE(prompts.last().at(0).toString(), guide->BandText());
}

void TestGuide::startAgainGivesFreshWindows()
{
    TGuidedTrainer trainer;
    bool ended = RunEndsByItself([] {
        Press(Form1->Button1);
        FillRight(Form2, 2);
        Press(Form2->Button1);
        FillRight(Form3, 3);
        Press(Form3->Button1);
        QVERIFY(Form4->isVisible());
        QPointer<TForm> oldStep2 = Form2;
        auto *again = Form4->findChild<TButton *>(QStringLiteral("GuideAgain"));
        QVERIFY(again);
        QCOMPARE(again->text(), GuideLayoutOf(Form4).again->own.caption);
        Press(again);
        QTRY_VERIFY(Form1 && Form1->isVisible());
        QVERIFY(!oldStep2);  // the last round's windows are gone
        QVERIFY(GuideOf(Form1));
        Press(Form1->Button1);
        for (QLineEdit *edit : Form2->findChildren<QLineEdit *>())
            QVERIFY(edit->text().isEmpty());
        QCOMPARE(Form2->ComboBox1->currentIndex(), -1);
        QCOMPARE(GuideOf(Form2)->Highlighted(), static_cast<QWidget *>(Form2->Edit1));
        FillRight(Form2, 2);
        Press(Form2->Button1);
        FillRight(Form3, 3);
        Press(Form3->Button1);
        Press(Form4->Button1);  // «Выход» still ends the program
    });
    QVERIFY(ended);
}

void TestGuide::noSpeechIsSaidOnce_data()
{
    QTest::addColumn<int>("toldOn");  // the step on screen when speech is found missing; 0: none yet
    QTest::newRow("before the first window") << 0;
    QTest::newRow("on step 1") << 1;
    QTest::newRow("on step 2") << 2;
}

// Speech that cannot be had is said once, by the window on screen or the next to open,
// before its instruction and until the learner acts; never again, not in a new round.
void TestGuide::noSpeechIsSaidOnce()
{
    QFETCH(int, toldOn);
    TInputClock clock;
    TGuidedTrainer trainer;
    const auto said = [](const TForm *form) {
        const TGuideLayout &g = GuideLayoutOf(form);
        return GuideOf(form)->BandText().startsWith(g.noSpeech);
    };
    if (toldOn == 0)
        trainer.lesson.SpeechUnavailable();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    if (toldOn == 2) {
        QVERIFY(!said(Form1));
        clock.now += std::chrono::seconds(1);
        Press(Form1->Button1);
        QVERIFY(Form2->isVisible());
    }
    TForm *form = toldOn == 2 ? static_cast<TForm *>(Form2) : Form1;
    QSignalSpy prompts(&trainer.lesson, &TGuidedLesson::Prompt);
    if (toldOn != 0)
        trainer.lesson.SpeechUnavailable();
    QVERIFY2(said(form), qPrintable(GuideOf(form)->BandText()));
    if (toldOn != 0)
        QCOMPARE(prompts.count(), 1);
    const TGuideLayout &g = GuideLayoutOf(form);
    QVERIFY(GuideOf(form)->BandText().endsWith(g.boxes.empty() ? g.buttonAsk : g.boxes.front().ask));

    bool ended = RunEndsByItself([&] {
        clock.now += std::chrono::seconds(1);
        if (form == Form1) {
            QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(150, 440));
            QVERIFY(!said(Form1));
            Press(Form1->Button1);
            QVERIFY(!said(Form2));
        }
        Type(Form2->Edit1, QStringLiteral("Анна"));
        QVERIFY(!said(Form2));
        trainer.lesson.SpeechUnavailable();  // told again: said already
        QVERIFY(!said(Form2));
        FillRight(Form2, 2);
        Press(Form2->Button1);
        QVERIFY(!said(Form3));
        FillRight(Form3, 3);
        Press(Form3->Button1);
        QVERIFY(!said(Form4));
        Press(Form4->findChild<TButton *>(QStringLiteral("GuideAgain")));
        QTRY_VERIFY(Form1 && Form1->isVisible());
        QVERIFY(!said(Form1));
        Press(Form1->Button1);
        QVERIFY(!said(Form2));
        FillRight(Form2, 2);
        Press(Form2->Button1);
        FillRight(Form3, 3);
        Press(Form3->Button1);
        Press(Form4->Button1);
    });
    QVERIFY(ended);
}

MAILTRAINER_TEST_MAIN(TestGuide)
#include "tst_guide.moc"
