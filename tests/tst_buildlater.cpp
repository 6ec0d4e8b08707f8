// The program builds its main window first and the others once that has been drawn;
// every layout and picture is still checked before any window shows. A hidden step
// gives back its native window and pixels but keeps what was typed into it.

#include "boxcloser.h"
#include "testmain.h"
#include "trainer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Counts the windows other than message boxes that are shown while it lives.
struct TWindowsShown : QObject {
    int count = 0;
    TWindowsShown() { qApp->installEventFilter(this); }
    ~TWindowsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TForm *>(watched))
            ++count;
        return false;
    }
};

// Counts the paint events each control gets while it lives.
struct TPaintsSeen : QObject {
    QHash<const QObject *, int> counts;
    TPaintsSeen() { qApp->installEventFilter(this); }
    ~TPaintsSeen() override { qApp->removeEventFilter(this); }
    int Of(const QObject *control) const { return counts.value(control); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
};

}  // namespace

class TestBuildLater : public QObject {
    Q_OBJECT
private slots:
    void laterWindowsAreBuiltAfterTheMainWindowIsDrawn();
    void aWindowShownEarlyIsBuiltThen();
    void aBrokenPictureOfALaterWindowStopsStartUpBeforeAnyWindowShows();
    void aHiddenStepKeepsItsTextAndShowsItsPictureAgain();
};

void TestBuildLater::laterWindowsAreBuiltAfterTheMainWindowIsDrawn()
{
    TTrainer trainer(TBuildPlan::MainFormFirst);
    QVERIFY(Form1->Built() && Form1->Image1 && Form1->Button1);
    QVERIFY(Form2 && Form3 && Form4);  // the globals name their windows before Run
    QVERIFY(!Form2->Built() && !Form2->Edit1);

    TPaintsSeen paints;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTRY_VERIFY(Form2->Built() && Form3->Built() && Form4->Built());
    QVERIFY(Form2->Edit1 && Form3->Memo1 && Form4->Button1);
    // The step after the one shown is made ready and drawn ahead, still hidden and
    // without a native window; the others wait for their turn.
    QTRY_VERIFY(Form2->Image1->Picture()->Decoded());
    QTRY_VERIFY(paints.Of(Form2->Label1) > 0 && paints.Of(Form2->Button1) > 0);
    QVERIFY(!Form2->isVisible() && !Form2->testAttribute(Qt::WA_WState_Created));
    QVERIFY(!Form3->Image1->Picture()->Decoded());
    QCOMPARE(paints.Of(Form3->Image1), 0);
}

void TestBuildLater::aWindowShownEarlyIsBuiltThen()
{
    TTrainer trainer(TBuildPlan::MainFormFirst);
    Form1->Show();
    Form2->Show();  // a click quicker than the building
    QVERIFY(Form2->Built() && Form2->Edit1);
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QVERIFY(Form2->Edit1->hasFocus());
}

void TestBuildLater::aBrokenPictureOfALaterWindowStopsStartUpBeforeAnyWindowShows()
{
    QTemporaryDir layouts;
    for (const TFormClass *step : StepClasses()) {
        const QString name = step->ResourceName();
        QFile source(QStringLiteral(MAILTRAINER_WIDE_LAYOUTS "/%1.json").arg(name));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray json = source.readAll();
        if (step == &TForm3::Class())
            json.replace("\"PicCompose\"", "\"PicNowhere\"");
        QFile copy(layouts.filePath(name));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(json);
    }

    TBoxCloser closer;
    TWindowsShown windows;
    const int code = RunGuarded([&] {
        TApplication application(layouts.path());
        application.SetBuildPlan(TBuildPlan::MainFormFirst);
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)
        return Application->Run();
    });
    QCOMPARE(code, 1);
    QCOMPARE(windows.count, 0);
    QCOMPARE(closer.shown.size(), 1);
    QVERIFY2(
        closer.shown.first().contains(QStringLiteral("TFORM3: Image1: \"picture\": unknown picture \"PicNowhere\"")),
        qPrintable(closer.shown.first()));
}

void TestBuildLater::aHiddenStepKeepsItsTextAndShowsItsPictureAgain()
{
    TTrainer trainer(TBuildPlan::MainFormFirst);
    Form1->Show();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QTest::keyClicks(Form2->Edit1, QStringLiteral("Anna"));

    Form3->Show();
    Form2->Hide();
    QVERIFY(!Form2->Image1->Picture()->Decoded());              // its pixels at once
    QTRY_VERIFY(!Form2->testAttribute(Qt::WA_WState_Created));  // its native window soon after

    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("Anna"));
    const QImage shown = GrabWindow(*Form2, QStringLiteral("buildlater-step2-again"));
    QString where;
    QVERIFY2(ShowsPictureAt(shown, *Form2, *Form2->Image1, &where), qPrintable(where));
    QVERIFY2(PatchIsWhite(shown, *Form2, *Form2->Image2, &where), qPrintable(where));
}

MAILTRAINER_TEST_MAIN(TestBuildLater)
#include "tst_buildlater.moc"
