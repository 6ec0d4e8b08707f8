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

// Each step goes on by its Button1.
TButton *ButtonOf(int step) { return StepForms().at(step - 1)->findChild<TButton *>(QStringLiteral("Button1")); }

}  // namespace

class TestSequence : public QObject {
    Q_OBJECT
private slots:
    void eachButtonLeadsOn();
    void keyOnTheFocusedButtonLeadsOn_data();
    void keyOnTheFocusedButtonLeadsOn();
    void closingTheLastVisibleStepEndsTheProgram_data();
    void closingTheLastVisibleStepEndsTheProgram();
    void closingAStepWhileAnotherShowsOnlyHidesIt();
    void contentsStayWhenHidden();
    void brokenLayoutStopsStartUp();
    void failedStartBuildsNoFurtherWindow();
    void failingHandlerIsReportedAndTheLoopGoesOn();
    void runGivesTheLoopsExitCode();
};

// The whole walk by mouse, every field left empty (nothing is checked): each step shows
// the next and hides itself, and the last one ends the program.
void TestSequence::eachButtonLeadsOn()
{
    TTrainer trainer;
    bool ended = RunEndsByItself([] {
        for (int step = 1; step <= kStepCount; ++step) {
            TForm *const form = StepForms()[step - 1];
            QVERIFY(form->isVisible());
            Press(ButtonOf(step));
            QVERIFY(!form->isVisible());
            if (step < kStepCount)
                QVERIFY(StepForms()[step]->isVisible());
        }
    });
    QVERIFY(ended);
    for (const TForm *form : StepForms())
        QVERIFY(!form->isVisible());
}

void TestSequence::keyOnTheFocusedButtonLeadsOn_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space on step 1") << 1 << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Return on step 1") << 1 << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter on step 3") << 3 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Return on step 4, the last: the program ends")
        << kStepCount << int(Qt::Key_Return) << Qt::KeyboardModifiers();
}

// A key on the step's button, once its guard has run out, acts as a click does: the next
// step shows, or the last one ends the program. The steps before it are clicked through.
void TestSequence::keyOnTheFocusedButtonLeadsOn()
{
    QFETCH(int, step);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TInputClock clock;
    TTrainer trainer;
    TForm *const form = StepForms()[step - 1];
    TButton *const button = ButtonOf(step);
    const auto pressKey = [&] {
        for (int before = 1; before < step; ++before)
            Press(ButtonOf(before));
        QVERIFY(form->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(form));
        button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(button));
        clock.now += TInputGuard::kKeyGuard;
        QVERIFY(form->InputGuard().AcceptsKeys());
        QTest::keyClick(button, Qt::Key(key), modifiers);
    };
    if (step == kStepCount) {
        QVERIFY(RunEndsByItself(pressKey));
        QVERIFY(!form->isVisible());
        return;
    }
    Form1->Show();  // as the event loop's start shows it
    pressKey();
    QTRY_VERIFY(StepForms()[step]->isVisible());
    QVERIFY(!form->isVisible());
    QVERIFY(!Application->Terminated());
}

void TestSequence::closingTheLastVisibleStepEndsTheProgram_data()
{
    QTest::addColumn<int>("step");
    for (int step = 1; step <= kStepCount; ++step)
        QTest::addRow("step %d", step) << step;
}

void TestSequence::closingTheLastVisibleStepEndsTheProgram()
{
    QFETCH(int, step);
    TTrainer trainer;
    QVERIFY(RunEndsByItself([step] {
        for (int before = 1; before < step; ++before)
            Press(ButtonOf(before));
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
