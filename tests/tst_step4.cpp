// Step 4, the letter-sent page and the way out; and where the wide edition's windows
// land on a 1024 x 768 screen.

#include "testmain.h"
#include "trainer.h"

#include <QDir>

class TestStep4 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void windowAndControls();
    void placementOnA1024x768Screen();
    void drawing();
    void enterOnTheExitButtonEndsTheProgram();
};

void TestStep4::windowAndControls()
{
    TTrainer trainer;
    QCOMPARE(Form4->windowTitle(), QStringLiteral("Шаг4."));
    QCOMPARE(Form4->size(), QSize(1018, 693));
    QCOMPARE(Form4->minimumSize(), Form4->maximumSize());
    QCOMPARE(Form4->Image1->geometry(), QRect(40, 0, 956, 630));
    QCOMPARE(Form4->Image2->geometry(), QRect(120, 206, 357, 33));
    QCOMPARE(Form4->Image3->geometry(), QRect(586, 37, 224, 68));
    QCOMPARE(Form4->Button1->geometry(), QRect(424, 512, 157, 32));
    QCOMPARE(Form4->Button1->text(), QStringLiteral("Выход"));
    QCOMPARE(Form4->Button1->font().pixelSize(), 19);
    QCOMPARE(Form4->Button1->font().families().value(0), QStringLiteral("Liberation Sans"));
}

void TestStep4::placementOnA1024x768Screen()
{
    TTrainer trainer;
    const std::pair<TForm *, QPoint> expected[] = {
        {Form1, {3, 31}}, {Form2, {0, 28}}, {Form3, {0, 28}}, {Form4, {3, 37}}};
    for (const auto &[form, corner] : expected) {
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->frameGeometry().topLeft(), corner);
        form->Hide();
    }
}

void TestStep4::drawing()
{
    TTrainer trainer;
    Form4->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form4));
    const QImage shown = GrabWindow(*Form4, QStringLiteral("step4"));
    QString where;
    for (TImage *patch : {Form4->Image2, Form4->Image3})
        QVERIFY2(PatchIsWhite(shown, *Form4, *patch, &where), qPrintable(patch->objectName() + ": " + where));
    QVERIFY2(ShowsPictureAt(shown, *Form4, *Form4->Image1, &where), qPrintable(where));
    // The control is 956 wide, the picture 948: an 8-pixel strip of window colour at its right.
    const QRgb background = Form4->palette().color(QPalette::Window).rgb();
    QVERIFY2(IsSolid(shown, QRect(988, 0, 8, 630), background, &where), qPrintable(where));
}

void TestStep4::enterOnTheExitButtonEndsTheProgram()
{
    TTrainer trainer;
    QVERIFY(RunEndsByItself([] {
        for (TButton *next : {Form1->Button1, Form2->Button1, Form3->Button1})
            QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form4));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form4->Button1));
        QTRY_VERIFY(Form4->InputGuard().AcceptsKeys());
        QTest::keyClick(Form4->Button1, Qt::Key_Return);
    }));
}

MAILTRAINER_TEST_MAIN(TestStep4)
#include "tst_step4.moc"
