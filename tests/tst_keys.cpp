// Every deliberate key press on a button counts once, and only on the window it was
// meant for: a second press, a held key or a stray release cannot skip a step.

#include "testmain.h"
#include "trainer.h"

#include "inputclock.h"

#include <QKeyEvent>
#include <QSignalSpy>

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

// One key event of a row: sent through the window, as the window system sends it, or
// to the button itself; after it the focus may move to the window's first box.
struct KeyEventOf {
    QEvent::Type type;
    KeyStroke stroke;
    bool autoRepeat = false;
    bool toButton = false;
    bool focusMovesAway = false;
};

}  // namespace

Q_DECLARE_METATYPE(KeyStroke)
Q_DECLARE_METATYPE(QList<KeyEventOf>)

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
    QTest::addColumn<QList<KeyEventOf>>("events");
    const KeyStroke returnKey{Qt::Key_Return, Qt::NoModifier}, ctrlReturn{Qt::Key_Return, Qt::ControlModifier};
    const auto press = QEvent::KeyPress, release = QEvent::KeyRelease;
    QTest::newRow("auto-repeated press and release")
        << QList<KeyEventOf>{{press, returnKey, true}, {release, returnKey, true}};
    QTest::newRow("release of a press made elsewhere") << QList<KeyEventOf>{{release, returnKey}};
    // Sent to the button itself: the window would hand the release to the box.
    QTest::newRow("press, focus moves away, release")
        << QList<KeyEventOf>{{press, returnKey, false, true, true}, {release, returnKey, false, true}};
    QTest::newRow("Ctrl+Return") << QList<KeyEventOf>{{press, ctrlReturn}, {release, ctrlReturn}};
}

void TestKeys::strayKeyEventsPressNothing()
{
    QFETCH(QList<KeyEventOf>, events);
    TInputClock clock;
    TTrainer trainer;
    ShowReady(Form2, Form2->Button1, clock);
    QSignalSpy clicks(Form2->Button1, &QPushButton::clicked);
    for (const KeyEventOf &e : events) {
        if (e.toButton) {
            QKeyEvent event(e.type, e.stroke.key, e.stroke.modifiers, QString(), e.autoRepeat);
            QApplication::sendEvent(Form2->Button1, &event);
        } else {
            Send(Form2, e.type, e.stroke, e.autoRepeat);
        }
        if (e.focusMovesAway)
            Form2->Edit1->setFocus();
    }
    QCOMPARE(clicks.count(), 0);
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
    ShowReady(Form1, Form1->Button1, clock);
    QSignalSpy clicks(Form1->Button1, &QPushButton::clicked);
    Send(Form1, QEvent::KeyPress, returnKey);
    for (int i = 0; i < 10; ++i) {
        Send(Form1, QEvent::KeyRelease, returnKey, true);
        Send(Form1, QEvent::KeyPress, returnKey, true);
    }
    QCOMPARE(clicks.count(), 0);
    QVERIFY(Form1->Button1->isDown());
    Send(Form1, QEvent::KeyRelease, returnKey);
    QCOMPARE(clicks.count(), 1);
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
