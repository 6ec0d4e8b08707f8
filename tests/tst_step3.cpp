// Step 3, writing a letter: recipient, subject and a free-text box on the compose
// page, in the one window the learner may resize. Its controls and tab chain as the
// layout gives them are in tst_stepwindows.

#include "layoutjson.h"
#include "testmain.h"
#include "trainer.h"

#include <QDir>
#include <QTextBlock>
#include <QTextLayout>

// Types into the third window's memo, moves the focus out of it and resizes the window, reading
// the outcome from the text document, the focus widget and the controls' geometry. Each test
// constructs its own TTrainer and shows Form3 directly, without walking through the earlier steps.
// The size the window should start with comes from the layout through StepLayout(3).
class TestStep3 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void memoWrapsAndBreaksLines();
    void memoLeavesTabToFocus();
    void longTextKeepsTheCaretInView();
    void resizingMovesNothing();
};

void TestStep3::memoWrapsAndBreaksLines()
{
    TTrainer trainer;
    Form3->Show();
    TMemo *memo = Form3->Memo1;
    QTest::keyClicks(memo,
                     QStringLiteral("Dear friend, this is my very first letter written in a real mail box "
                                    "and I am glad that it works so well today"));
    // A block is a paragraph. Wrapping adds lines inside the block's layout, and only Return
    // starts a new block, so the long sentence is one block of several lines and "Bye" makes the
    // second.
    QCOMPARE(memo->document()->blockCount(), 1);
    QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);  // wrapped, not scrolled sideways
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("Bye"));
    QCOMPARE(memo->document()->blockCount(), 2);
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral("\nBye")));
}

void TestStep3::memoLeavesTabToFocus()
{
    TTrainer trainer;
    Form3->Show();
    // QApplication::focusWidget() names a widget only while a window of the program is active, so
    // the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Memo1->setFocus();
    QTest::keyClicks(Form3->Memo1, QStringLiteral("Hello"));
    QTest::keyClick(Form3->Memo1, Qt::Key_Tab);
    QCOMPARE(Form3->Memo1->toPlainText(), QStringLiteral("Hello"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form3->Edit1));
    // The Tab above moved the focus to Edit1, so the memo needs it back before the other direction
    // is tried.
    Form3->Memo1->setFocus();
    // Qt delivers Shift+Tab as Key_Backtab. The unchanged text shows that neither key was taken as
    // input.
    QTest::keyClick(Form3->Memo1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Form3->Memo1->toPlainText(), QStringLiteral("Hello"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form3->Button1));
}

void TestStep3::longTextKeepsTheCaretInView()
{
    TTrainer trainer;
    Form3->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    TMemo *memo = Form3->Memo1;
    memo->setFocus();
    for (int line = 1; line <= 200; ++line) {
        QTest::keyClicks(memo, QStringLiteral("line %1").arg(line));
        QTest::keyClick(memo, Qt::Key_Return);
    }
    // Each of the 200 lines ends with Return, which leaves an empty block 201 holding the caret.
    QCOMPARE(memo->document()->blockCount(), 201);
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));  // the view follows the caret
}

void TestStep3::resizingMovesNothing()
{
    TTrainer trainer;
    Form3->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QList<QRect> before;
    // Direct children alone: their geometry is relative to the window, whereas nested widgets such
    // as the memo's viewport are placed by their own parents.
    const QList<QWidget *> controls = Form3->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        before << control->geometry();
    const QSize laidOut = ClientSizeOf(StepLayout(3));
    QCOMPARE(Form3->size(), laidOut);
    const QSize enlarged = laidOut + QSize(176, 88);
    // Larger, then a fixed size, then back to the laid-out one; the controls must keep their first
    // geometry after each change.
    for (QSize size : {enlarged, QSize(700, 500), laidOut}) {
        Form3->resize(size);
        // The window system may apply a resize late, so the size is polled before the geometry is
        // compared.
        QTRY_COMPARE(Form3->size(), size);
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
    }
    // The loop ended at the laid-out size, so the window is enlarged again for the grab.
    Form3->resize(enlarged);
    QTRY_COMPARE(Form3->size(), enlarged);
    const QImage shown = GrabWindow(*Form3, QStringLiteral("step3-enlarged"));
    // What the window gained shows its own colour, as does all else beside the controls.
    QString where;
    const QRgb background = Form3->palette().color(QPalette::Window).rgb();
    // The window's area minus each control's rectangle; whatever remains must be painted in the
    // palette's window colour.
    QRegion bare = QRegion(Form3->rect());
    for (QWidget *control : controls)
        bare -= control->geometry();
    QVERIFY(bare.contains(QRect(laidOut.width(), 0, enlarged.width() - laidOut.width(), enlarged.height())));
    QVERIFY(bare.contains(QRect(0, laidOut.height(), enlarged.width(), enlarged.height() - laidOut.height())));
    for (const QRect &part : bare)
        QVERIFY2(IsSolid(shown, part, background, &where), qPrintable(where));
}

MAILTRAINER_TEST_MAIN(TestStep3)
#include "tst_step3.moc"
