// A step window shown or hidden by Qt's own spelling (show, hide, setVisible) does all
// that Show and Hide do: placed by its layout's mode, focused, its pictures' pixels held
// while it shows and let go of, with its native window, once it is hidden.

#include "testmain.h"
#include "trainer.h"

class TestShowing : public QObject {
    Q_OBJECT
private slots:
    void everySpellingShowsAndHidesAlike_data();
    void everySpellingShowsAndHidesAlike();
};

enum class TSpelling { ShowHide, QtShowHide, SetVisible, CloseAsHide };

void TestShowing::everySpellingShowsAndHidesAlike_data()
{
    QTest::addColumn<TSpelling>("spelling");
    QTest::newRow("Show, Hide") << TSpelling::ShowHide;
    QTest::newRow("show, hide") << TSpelling::QtShowHide;
    QTest::newRow("setVisible") << TSpelling::SetVisible;
    QTest::newRow("Show, close") << TSpelling::CloseAsHide;
}

void TestShowing::everySpellingShowsAndHidesAlike()
{
    QFETCH(TSpelling, spelling);
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));

    // Left somewhere else while hidden: showing places it again, centred on the screen.
    Form2->move(0, 0);
    switch (spelling) {
    case TSpelling::ShowHide:
        Form2->Show();
        break;
    case TSpelling::QtShowHide:
        Form2->show();
        break;
    case TSpelling::SetVisible:
        Form2->setVisible(true);
        break;
    case TSpelling::CloseAsHide:
        Form2->Show();
        break;
    }
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QCOMPARE(Form2->frameGeometry().topLeft(), QPoint((1280 - 1024) / 2, (1024 - 712) / 2));
    QTRY_VERIFY(Form2->Edit1->hasFocus());
    QVERIFY(Form2->Image1->Picture()->Decoded());

    switch (spelling) {
    case TSpelling::ShowHide:
        Form2->Hide();
        break;
    case TSpelling::QtShowHide:
        Form2->hide();
        break;
    case TSpelling::SetVisible:
        Form2->setVisible(false);
        break;
    case TSpelling::CloseAsHide:
        Form2->close();
        break;
    }
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form2->Image1->Picture()->Decoded());
    QTRY_VERIFY(!Form2->testAttribute(Qt::WA_WState_Created));
}

MAILTRAINER_TEST_MAIN(TestShowing)
#include "tst_showing.moc"
