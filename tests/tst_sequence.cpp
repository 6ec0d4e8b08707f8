// The step sequence and the closing rules: each step's button shows the next step and
// hides its own; the program ends when the main window closes or when a close leaves
// no step window visible; a window that cannot be built stops start-up with a message.

#include "boxcloser.h"
#include "inputclock.h"
#include "testmain.h"
#include "trainer.h"

#include "app/toolkit.h"

#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

namespace {

void Press(TButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

}  // namespace

class TestSequence : public QObject {
    Q_OBJECT
private slots:
    void eachButtonLeadsOn();
    void spaceOnFocusedButtonLeadsOn();
    void closingStep1EndsTheProgram();
    void closingTheLastVisibleStepEndsTheProgram_data();
    void closingTheLastVisibleStepEndsTheProgram();
    void closingAStepWhileAnotherShowsOnlyHidesIt();
    void contentsStayWhenHidden();
    void brokenLayoutStopsStartUp();
    void failedStartBuildsNoFurtherWindow();
    void failingHandlerIsReportedAndTheLoopGoesOn();
    void runGivesTheLoopsExitCode();
};

void TestSequence::eachButtonLeadsOn()
{
    TTrainer trainer;
    bool ended = RunEndsByItself([] {
        QVERIFY(Form1->isVisible());
        Press(Form1->Button1);
        QVERIFY(Form2->isVisible() && !Form1->isVisible());
        Press(Form2->Button1);  // every field empty: nothing is checked
        QVERIFY(Form3->isVisible() && !Form2->isVisible());
        Press(Form3->Button1);
        QVERIFY(Form4->isVisible() && !Form3->isVisible());
        Press(Form4->Button1);
        QVERIFY(!Form4->isVisible());
    });
    QVERIFY(ended);
    QVERIFY(!Form1->isVisible() && !Form2->isVisible() && !Form3->isVisible() && !Form4->isVisible());
}

void TestSequence::spaceOnFocusedButtonLeadsOn()
{
    TInputClock clock;
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Button1));
    clock.now += TInputGuard::kKeyGuard;
    QVERIFY(Form1->InputGuard().AcceptsKeys());
    QTest::keyClick(Form1->Button1, Qt::Key_Space);
    QTRY_VERIFY(Form2->isVisible());
    QVERIFY(!Form1->isVisible());
}

void TestSequence::closingStep1EndsTheProgram()
{
    TTrainer trainer;
    QVERIFY(RunEndsByItself([] { Form1->Close(); }));
}

void TestSequence::closingTheLastVisibleStepEndsTheProgram_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("step 2") << 2;
    QTest::newRow("step 3") << 3;
    QTest::newRow("step 4") << 4;
}

void TestSequence::closingTheLastVisibleStepEndsTheProgram()
{
    QFETCH(int, step);
    TTrainer trainer;
    QVERIFY(RunEndsByItself([step] {
        TButton *buttons[] = {Form1->Button1, Form2->Button1, Form3->Button1};
        for (int i = 0; i < step - 1; ++i)
            Press(buttons[i]);
        TForm *const form = StepForms()[step - 1];
        QVERIFY(form->isVisible());
        form->Close();  // the title bar's close
    }));
}

void TestSequence::closingAStepWhileAnotherShowsOnlyHidesIt()
{
    TTrainer trainer;
    Form1->Show();
    Form2->Show();
    Form2->Close();
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(!Application->Terminated());
}

void TestSequence::contentsStayWhenHidden()
{
    TTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QTest::keyClicks(Form2->Edit1, QStringLiteral("Anna"));
    Press(Form2->Button1);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("Anna"));
}

void TestSequence::brokenLayoutStopsStartUp()
{
    QTemporaryDir layouts;
    QFile broken(layouts.filePath(QStringLiteral("TFORM1")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(R"({ "class name": "TForm1", "name": "Form1" })");
    broken.close();

    TBoxCloser closer;
    Form1 = reinterpret_cast<TForm1 *>(this);  // a stale value CreateForm must clear
    const int code = RunGuarded([&] {
        TApplication application(layouts.path());
        Application->CreateForm(Form1);
        return Application->Run();
    });
    QCOMPARE(code, 1);
    QVERIFY(Form1 == nullptr);
    QCOMPARE(closer.shown.size(), 1);
    QVERIFY2(closer.shown[0].contains(QStringLiteral("TFORM1: \"caption\" is missing")), qPrintable(closer.shown[0]));
}

// After one window fails, the rest of start-up builds nothing and says nothing more.
void TestSequence::failedStartBuildsNoFurtherWindow()
{
    QTemporaryDir layouts;  // holds no layout at all
    TBoxCloser closer;
    const int code = RunGuarded([&] {
        TApplication application(layouts.path());
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        return Application->Run();
    });
    QCOMPARE(code, 1);
    QVERIFY(Form1 == nullptr && Form2 == nullptr);
    QCOMPARE(closer.shown.size(), 1);
    QVERIFY2(closer.shown[0].contains(QStringLiteral("TFORM1: the layout cannot be read")),
             qPrintable(closer.shown[0]));
}

// A handler that fails is reported in a message box; the window and the program go on.
void TestSequence::failingHandlerIsReportedAndTheLoopGoesOn()
{
    TTrainer trainer;
    TBoxCloser closer;
    Form1->Button1->OnClick = [](TObject *) {
        throw std::runtime_error("the handler failed");
    };
    bool ended = RunEndsByItself([&closer] {
        Press(Form1->Button1);
        QCOMPARE(closer.shown, QStringList{QStringLiteral("the handler failed")});
        QVERIFY(Form1->isVisible());
        QVERIFY(!Application->Terminated());
        Form1->Close();
    });
    QVERIFY(ended);
}

// Whatever ends the event loop decides the exit code; Run passes it on unchanged.
void TestSequence::runGivesTheLoopsExitCode()
{
    TTrainer trainer;
    QTimer::singleShot(0, [] { QApplication::exit(3); });
    QCOMPARE(Application->Run(), 3);
}

MAILTRAINER_TEST_MAIN(TestSequence)
#include "tst_sequence.moc"
