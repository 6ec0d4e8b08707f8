// A step window shown or hidden by Qt's own spelling (show, hide, setVisible) does all
// that Show and Hide do: placed by its layout's mode and focused; hidden, it keeps its
// pictures' pixels as they were decoded at start-up.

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

    const qint64 pixels = Form2->Image1->Picture()->Image().cacheKey();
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
    QCOMPARE(Form2->Image1->Picture()->Image().cacheKey(), pixels);  // never decoded again
}

MAILTRAINER_TEST_MAIN(TestShowing)
#include "tst_showing.moc"
