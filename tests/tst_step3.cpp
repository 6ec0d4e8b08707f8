// Step 3, writing a letter: recipient, subject and a free-text box on the compose
// page, in the one window the learner may resize.

#include "testmain.h"
#include "trainer.h"

#include <QDir>
#include <QTextBlock>
#include <QTextLayout>

// Drives the compose window by keyboard, mouse and resizing, and reads the outcome from widget
// state, the memo's text document and a grab of the enlarged window. Each test creates a TTrainer
// first and then uses Form3 directly, without passing through the earlier steps. Where focus is
// compared, the window has to be active beforehand.
class TestStep3 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void controls();
    void tabChain();
    void memoWrapsAndBreaksLines();
    void memoLeavesTabToFocus();
    void longTextKeepsTheCaretInView();
    void resizingMovesNothing();
    void sendWithEverythingEmpty();
};

void TestStep3::controls()
{
    TTrainer trainer;
    // Bounds are x, y, width and height within the window. The right edge of Image1, 40 + 949 =
    // 989, is used again in resizingMovesNothing.
    const std::pair<QWidget *, QRect> bounds[] = {
        {Form3->Image1, {40, 0, 949, 600}},   {Form3->Edit1, {336, 136, 482, 26}}, {Form3->Edit2, {336, 176, 485, 26}},
        {Form3->Button1, {296, 88, 110, 40}}, {Form3->Image2, {408, 88, 333, 31}}, {Form3->Memo1, {296, 216, 638, 364}},
        {Form3->Image3, {944, 216, 45, 168}},
    };
    for (const auto &[control, rect] : bounds)
        QCOMPARE(control->geometry(), rect);
    QCOMPARE(Form3->Button1->text(), QStringLiteral("Отправить"));
    QVERIFY(Form3->Button1->font().bold());
    QVERIFY(!Form3->Edit1->font().bold());
    for (QWidget *box : {static_cast<QWidget *>(Form3->Edit1), static_cast<QWidget *>(Form3->Edit2),
                         static_cast<QWidget *>(Form3->Memo1)}) {
        QCOMPARE(box->font().families().value(0), QStringLiteral("Liberation Sans"));
        QCOMPARE(box->font().pixelSize(), 16);
    }
    QCOMPARE(Form3->Memo1->layoutDirection(), Qt::LeftToRight);
    QVERIFY(Form3->Memo1->toPlainText().isEmpty());
}

// Button1 comes before Memo1 in the chain, and the fourth Tab wraps from the memo to Edit1.
void TestStep3::tabChain()
{
    TTrainer trainer;
    Form3->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form3->Edit1));
    QStringList seen = {QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, (QStringList{"Edit1", "Edit2", "Button1", "Memo1", "Edit1"}));
}

// Tells wrapping from real line breaks: a wrapped paragraph stays one block with several layout
// lines, while Return starts a second block, which toPlainText() joins with a newline.
void TestStep3::memoWrapsAndBreaksLines()
{
    TTrainer trainer;
    Form3->Show();
    TMemo *memo = Form3->Memo1;
    QTest::keyClicks(memo,
                     QStringLiteral("Dear friend, this is my very first letter written in a real mail box "
                                    "and I am glad that it works so well today"));
    QCOMPARE(memo->document()->blockCount(), 1);
    QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);  // wrapped, not scrolled sideways
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("Bye"));
    QCOMPARE(memo->document()->blockCount(), 2);
    QVERIFY(memo->toPlainText().endsWith(QStringLiteral("\nBye")));
}

// Tab and Backtab must move the focus and leave the text as it was. The memo is last in the chain,
// so Tab goes round to Edit1 and Backtab to Button1.
void TestStep3::memoLeavesTabToFocus()
{
    TTrainer trainer;
    Form3->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Memo1->setFocus();
    QTest::keyClicks(Form3->Memo1, QStringLiteral("Hello"));
    QTest::keyClick(Form3->Memo1, Qt::Key_Tab);
    QCOMPARE(Form3->Memo1->toPlainText(), QStringLiteral("Hello"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form3->Edit1));
    Form3->Memo1->setFocus();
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
    // Each of the 200 lines ends with Return, which leaves an empty block after the last one. In
    // 16-pixel type they need over 3000 pixels in a box 364 high, so the caret stays visible only
    // if the memo scrolls; cursorRect() is in viewport coordinates, like the rectangle it is
    // compared with.
    QCOMPARE(memo->document()->blockCount(), 201);
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));  // the view follows the caret
}

// The controls keep their bounds whether the window grows, shrinks or returns to 1024 x 712; the
// added area is plain window colour.
void TestStep3::resizingMovesNothing()
{
    TTrainer trainer;
    Form3->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QList<QRect> before;
    const QList<QWidget *> controls = Form3->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        before << control->geometry();
    for (QSize size : {QSize(1200, 800), QSize(700, 500), QSize(1024, 712)}) {
        Form3->resize(size);
        // The window system may apply a new size later, so the test waits for it before comparing.
        QTRY_COMPARE(Form3->size(), size);
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), before[i]);
    }
    Form3->resize(1200, 800);
    QTRY_COMPARE(Form3->size(), QSize(1200, 800));
    const QImage shown = GrabWindow(*Form3, QStringLiteral("step3-enlarged"));
    QString where;
    const QRgb background = Form3->palette().color(QPalette::Window).rgb();
    // The two strips are what enlarging adds beside and below the page: from 989, where Image1
    // ends, 211 pixels reach 1200, and from the former height of 712, 88 reach 800.
    QVERIFY2(IsSolid(shown, QRect(989, 0, 211, 800), background, &where), qPrintable(where));
    QVERIFY2(IsSolid(shown, QRect(0, 712, 1200, 88), background, &where), qPrintable(where));
}

// With no recipient, subject or text, the button still leads on to Form4 and hides this window.
void TestStep3::sendWithEverythingEmpty()
{
    TTrainer trainer;
    Form3->Show();
    QTest::mouseClick(Form3->Button1, Qt::LeftButton);
    QVERIFY(Form4->isVisible());
    QVERIFY(!Form3->isVisible());
}

MAILTRAINER_TEST_MAIN(TestStep3)
#include "tst_step3.moc"
