// What a hand still busy with one step does to the next: a double-click's second click and
// keys pressed too soon, or held from before, reach none of its controls, and the guard
// ends when its time is up. Input goes to the windows as the window system delivers it.

#include "testmain.h"
#include "trainer.h"

#include "inputclock.h"

#include <QKeyEvent>
#include <QStyleHints>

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

milliseconds DoubleClickInterval() { return milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval()); }

}  // namespace

class TestInputGuard : public QObject {
    Q_OBJECT
private slots:
    void doubleClickStaysOnItsStep_data();
    void doubleClickStaysOnItsStep();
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
