// What a hand still busy with one step does to the next: a double-click's second click, the
// rest of a burst of clicks, the wheel and keys pressed too soon, or held from before, reach
// none of its controls, and the guard ends when its time is up. Input goes to the windows as the window system delivers
// it.

#include "testmain.h"
#include "trainer.h"

#include "inputclock.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWheelEvent>

namespace {

using std::chrono::milliseconds;

void Key(TForm *to, QEvent::Type type, int key, const QString &text, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(to->windowHandle(), &event);
}

void Type(TForm *to, int key, const QString &text)
{
    Key(to, QEvent::KeyPress, key, text);
    Key(to, QEvent::KeyRelease, key, text);
}

void Click(TForm *form, const QWidget *control)
{
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
}

void ShowActive(TForm *form)
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void Press(TForm *form, const QWidget *control)
{
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
}

// One notch of the wheel turned towards the learner over the middle of a control.
void Notch(TForm *form, const QWidget *control)
{
    const QPointF at = control->geometry().center();
    QWheelEvent event(at, form->mapToGlobal(at), QPoint(), QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->windowHandle(), &event);
}

milliseconds DoubleClickInterval() { return milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }

}  // namespace

class TestInputGuard : public QObject {
    Q_OBJECT
private slots:
    void doubleClickStaysOnItsStep_data();
    void doubleClickStaysOnItsStep();
    void burstOfClicksStaysOnItsStep_data();
    void burstOfClicksStaysOnItsStep();
    void wheelTurnsNothingAsTheStepAppears_data();
    void wheelTurnsNothingAsTheStepAppears();
    void quickKeysTypeNothingIntoTheNextStep();
    void keyHeldFromBeforeTypesNothing();
    void restoringDoesNotRestartTheGuard();
};

void TestInputGuard::doubleClickStaysOnItsStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("gap");
    for (int step : {1, 2})
        for (int gap : {60, 150, 250})
            QTest::addRow("step %d, second click %d ms later", step, gap) << step << gap;
}

// The second click lands on a box of the step the first one showed (step 2's login box,
// step 3's letter): the focus stays in the step's first box. Once the double-click
// interval is over, a click there acts.
void TestInputGuard::doubleClickStaysOnItsStep()
{
    QFETCH(int, step);
    QFETCH(int, gap);
    TInputClock clock;
    TTrainer trainer;
    TForm *const shown = step == 1 ? static_cast<TForm *>(Form1) : Form2;
    TButton *const button = step == 1 ? Form1->Button1 : Form2->Button1;
    TForm *const next = step == 1 ? static_cast<TForm *>(Form2) : Form3;
    QWidget *const first = step == 1 ? static_cast<QWidget *>(Form2->Edit1) : Form3->Edit1;
    QWidget *const under = step == 1 ? static_cast<QWidget *>(Form2->Edit3) : Form3->Memo1;
    ShowActive(shown);
    clock.now += DoubleClickInterval();

    Click(shown, button);
    QVERIFY(next->isVisible() && !shown->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(next));
    QTRY_COMPARE(QApplication::focusWidget(), first);
    clock.now += milliseconds(gap);
    QTest::mouseDClick(next->windowHandle(), Qt::LeftButton, {}, under->geometry().center());
    QCOMPARE(QApplication::focusWidget(), first);

    clock.now += DoubleClickInterval();
    Click(next, under);
    QCOMPARE(QApplication::focusWidget(), under);
}

void TestInputGuard::burstOfClicksStaysOnItsStep_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("gap");
    QTest::newRow("a triple click, 200 ms apart") << 3 << 200;
    QTest::newRow("a triple click, 250 ms apart") << 3 << 250;
    QTest::newRow("a triple click, 300 ms apart") << 3 << 300;
    QTest::newRow("four clicks, 150 ms apart") << 4 << 150;
}

// The first press of a burst on step 2's button shows step 3; every later one lands on its
// letter while each follows the one before within the double-click interval, though the
// last comes long after the press that showed the step. The hand pauses, and a click acts.
void TestInputGuard::burstOfClicksStaysOnItsStep()
{
    QFETCH(int, presses);
    QFETCH(int, gap);
    if (milliseconds(gap) >= DoubleClickInterval())
        QSKIP("the desktop's double-click interval is shorter than the gap between the clicks");
    TInputClock clock;
    TTrainer trainer;
    ShowActive(Form2);
    clock.now += TInputGuard::kKeyGuard + DoubleClickInterval();

    Click(Form2, Form2->Button1);
    QVERIFY(Form3->isVisible() && !Form2->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form3->Edit1));
    for (int press = 2; press <= presses; ++press) {
        clock.now += milliseconds(gap);
        Press(Form3, Form3->Memo1);
        QVERIFY2(QApplication::focusWidget() == Form3->Edit1, qPrintable(QStringLiteral("press %1").arg(press)));
    }

    clock.now += DoubleClickInterval();
    Press(Form3, Form3->Memo1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form3->Memo1));
}

void TestInputGuard::wheelTurnsNothingAsTheStepAppears_data()
{
    QTest::addColumn<int>("notches");
    QTest::addColumn<int>("gap");
    QTest::newRow("three notches as it appears") << 3 << 40;
    QTest::newRow("a wheel that keeps turning past the guard") << 12 << 100;
}

// Step 1's button shows step 2 under a hand still turning the wheel over its question
// list: the list keeps its choice until the hand has paused.
void TestInputGuard::wheelTurnsNothingAsTheStepAppears()
{
    QFETCH(int, notches);
    QFETCH(int, gap);
    TInputClock clock;
    TTrainer trainer;
    ShowActive(Form1);
    clock.now += TInputGuard::kKeyGuard + DoubleClickInterval();
    Click(Form1, Form1->Button1);
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->Edit1));
    const int chosen = Form2->ComboBox1->currentIndex();
    for (int notch = 0; notch < notches; ++notch) {
        clock.now += milliseconds(gap);
        Notch(Form2, Form2->ComboBox1);
    }
    QCOMPARE(Form2->ComboBox1->currentIndex(), chosen);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->Edit1));

    clock.now += std::max(TInputGuard::kKeyGuard, DoubleClickInterval());
    Notch(Form2, Form2->ComboBox1);
    QCOMPARE(Form2->ComboBox1->currentIndex(), chosen + 1);
}

// Four quick Spaces on step 1: the first presses its button, the other three reach step 2's
// first box while the key guard holds and type nothing; a key once it is over types.
void TestInputGuard::quickKeysTypeNothingIntoTheNextStep()
{
    TInputClock clock;
    TTrainer trainer;
    ShowActive(Form1);
    clock.now += TInputGuard::kKeyGuard;
    Type(Form1, Qt::Key_Space, QStringLiteral(" "));
    QVERIFY(Form2->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->Edit1));
    for (int i = 0; i < 3; ++i) {
        clock.now += milliseconds(60);
        Type(Form2, Qt::Key_Space, QStringLiteral(" "));
    }
    QCOMPARE(Form2->Edit1->text(), QString());

    clock.now += TInputGuard::kKeyGuard;
    Type(Form2, Qt::Key_A, QStringLiteral("a"));
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("a"));
}

// A key that went down before step 2 showed and is held: its repeats and its release,
// long after the guard, type nothing; the next press does.
void TestInputGuard::keyHeldFromBeforeTypesNothing()
{
    TInputClock clock;
    TTrainer trainer;
    ShowActive(Form1);
    clock.now += TInputGuard::kKeyGuard;
    Key(Form1, QEvent::KeyPress, Qt::Key_X, QStringLiteral("x"));
    Form2->Show();
    Form1->Hide();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->Edit1));
    clock.now += 2 * TInputGuard::kKeyGuard;
    for (int i = 0; i < 5; ++i) {
        Key(Form2, QEvent::KeyRelease, Qt::Key_X, QStringLiteral("x"), true);
        Key(Form2, QEvent::KeyPress, Qt::Key_X, QStringLiteral("x"), true);
    }
    Key(Form2, QEvent::KeyRelease, Qt::Key_X, QStringLiteral("x"));
    QCOMPARE(Form2->Edit1->text(), QString());
    Type(Form2, Qt::Key_Y, QStringLiteral("y"));
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("y"));
}

// Minimised and restored by the window system, a step keeps taking keys and clicks.
void TestInputGuard::restoringDoesNotRestartTheGuard()
{
    TInputClock clock;
    TTrainer trainer;
    ShowActive(Form1);
    clock.now += TInputGuard::kKeyGuard;
    Form1->showMinimized();
    QTRY_VERIFY(Form1->isMinimized());
    Form1->showNormal();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QVERIFY(Form1->InputGuard().AcceptsKeys());
    Type(Form1, Qt::Key_Space, QStringLiteral(" "));
    QVERIFY(Form2->isVisible());
}

MAILTRAINER_TEST_MAIN(TestInputGuard)
#include "tst_inputguard.moc"
