// Every deliberate key press on a button counts once, and only on the window it was
// meant for: a second press, a held key or a stray release cannot skip a step.

#include "testmain.h"
#include "trainer.h"

#include "inputclock.h"

#include <QKeyEvent>

namespace {

struct KeyStroke {
    int key;
    Qt::KeyboardModifiers modifiers;
};

// As the window system delivers keys: to the window, which hands them to its focused control.
void Send(TForm *to, QEvent::Type type, KeyStroke stroke, bool autoRepeat = false)
{
    QKeyEvent event(type, stroke.key, stroke.modifiers, QString(), autoRepeat);
    QApplication::sendEvent(to->windowHandle(), &event);
}

void Stroke(TForm *to, KeyStroke stroke)
{
    Send(to, QEvent::KeyPress, stroke);
    Send(to, QEvent::KeyRelease, stroke);
}

// Shows the window with its button focused, and lets the window's key guard run out.
void ShowReady(TForm *form, TButton *button, TInputClock &clock)
{
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    button->setFocus();
    clock.now += TInputGuard::kKeyGuard;
}

}  // namespace

Q_DECLARE_METATYPE(KeyStroke)

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void secondPressCannotSkipTheNextStep_data();
    void secondPressCannotSkipTheNextStep();
    void strayKeyEventsPressNothing_data();
    void strayKeyEventsPressNothing();
    void heldKeyPressesOnce();
    void mouseActsAtOnce();
};

void TestKeys::secondPressCannotSkipTheNextStep_data()
{
    QTest::addColumn<KeyStroke>("stroke");
    QTest::newRow("Return") << KeyStroke{Qt::Key_Return, Qt::NoModifier};
    QTest::newRow("Space") << KeyStroke{Qt::Key_Space, Qt::NoModifier};
    QTest::newRow("keypad Enter") << KeyStroke{Qt::Key_Enter, Qt::KeypadModifier};
}

// Step 3's send button, pressed twice 150 ms apart: the second press reaches step 4's
// exit button, which took the focus, and must not end the program before the learner
// has seen that the letter was sent. A press once the page has settled still exits.
void TestKeys::secondPressCannotSkipTheNextStep()
{
    QFETCH(KeyStroke, stroke);
    TInputClock clock;
    TTrainer trainer;
    ShowReady(Form3, Form3->Button1, clock);
    Stroke(Form3, stroke);
    QVERIFY(Form4->isVisible() && !Form3->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form4->Button1));

    clock.now += std::chrono::milliseconds(150);
    Stroke(Form4, stroke);
    QVERIFY(Form4->isVisible());
    QVERIFY(!Application->Terminated());

    clock.now += TInputGuard::kKeyGuard;
    Stroke(Form4, stroke);
    QVERIFY(!Form4->isVisible());
    QVERIFY(Application->Terminated());
}

void TestKeys::strayKeyEventsPressNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("auto-repeated press and release") << 0;
    QTest::newRow("release of a press made elsewhere") << 1;
    QTest::newRow("press, focus moves away, release") << 2;
    QTest::newRow("Ctrl+Return") << 3;
}

void TestKeys::strayKeyEventsPressNothing()
{
    QFETCH(int, kind);
    const KeyStroke returnKey{Qt::Key_Return, Qt::NoModifier};
    TInputClock clock;
    TTrainer trainer;
    ShowReady(Form2, Form2->Button1, clock);
    TButton *button = Form2->Button1;
    switch (kind) {
    case 0:
        Send(Form2, QEvent::KeyPress, returnKey, true);
        Send(Form2, QEvent::KeyRelease, returnKey, true);
        break;
    case 1:
        Send(Form2, QEvent::KeyRelease, returnKey);
        break;
    case 2: {
        // Sent to the button itself: the window would hand the release to the box.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        Form2->Edit1->setFocus();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        break;
    }
    case 3:
        Stroke(Form2, {Qt::Key_Return, Qt::ControlModifier});
        break;
    }
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form2->isVisible());
}

// A held key sends one press, then pairs of auto-repeated releases and presses, then one
// release: the button acts once, when the key comes up.
void TestKeys::heldKeyPressesOnce()
{
    const KeyStroke returnKey{Qt::Key_Return, Qt::NoModifier};
    TInputClock clock;
    TTrainer trainer;
    int clicks = 0;
    ShowReady(Form1, Form1->Button1, clock);
    QObject::connect(Form1->Button1, &QPushButton::clicked, [&clicks] { ++clicks; });
    Send(Form1, QEvent::KeyPress, returnKey);
    for (int i = 0; i < 10; ++i) {
        Send(Form1, QEvent::KeyRelease, returnKey, true);
        Send(Form1, QEvent::KeyPress, returnKey, true);
    }
    QCOMPARE(clicks, 0);
    QVERIFY(Form1->Button1->isDown());
    Send(Form1, QEvent::KeyRelease, returnKey);
    QCOMPARE(clicks, 1);
    QVERIFY(Form2->isVisible() && !Form1->isVisible());
}

void TestKeys::mouseActsAtOnce()
{
    TInputClock clock;
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(!Form1->InputGuard().AcceptsKeys());
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, Form1->Button1->geometry().center());
    QVERIFY(Form2->isVisible());
}

MAILTRAINER_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
