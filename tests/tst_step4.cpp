// Step 4, the letter-sent page and the way out.

#include "inputclock.h"
#include "testmain.h"
#include "trainer.h"

// Checks the last page's fixed layout, then walks from step 1 to the exit button and expects the
// program's run to end by itself. The walk depends on order: each click opens the window whose
// button is clicked next.
class TestStep4 : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void enterOnTheExitButtonEndsTheProgram();
};

void TestStep4::controls()
{
    TTrainer trainer;
    QCOMPARE(Form4->Image1->geometry(), QRect(40, 0, 956, 630));
    QCOMPARE(Form4->Image2->geometry(), QRect(120, 206, 357, 33));
    QCOMPARE(Form4->Image3->geometry(), QRect(586, 37, 224, 68));
    QCOMPARE(Form4->Button1->geometry(), QRect(424, 512, 157, 32));
    QCOMPARE(Form4->Button1->text(), QStringLiteral("Выход"));
    QCOMPARE(Form4->Button1->font().pixelSize(), 19);
    QCOMPARE(Form4->Button1->font().families().value(0), QStringLiteral("Liberation Sans"));
}

void TestStep4::enterOnTheExitButtonEndsTheProgram()
{
    // Declared before the trainer, so it outlives the trainer and its windows.
    TInputClock clock;
    TTrainer trainer;
    QVERIFY(RunEndsByItself([&clock] {
        for (TButton *next : {Form1->Button1, Form2->Button1, Form3->Button1})
            QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form4));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form4->Button1));
        // Moves the test's clock past the key guard instead of waiting; Return is sent only once
        // the guard accepts keys.
        clock.now += TInputGuard::kKeyGuard;
        QVERIFY(Form4->InputGuard().AcceptsKeys());
        QTest::keyClick(Form4->Button1, Qt::Key_Return);
    }));
}

MAILTRAINER_TEST_MAIN(TestStep4)
#include "tst_step4.moc"
