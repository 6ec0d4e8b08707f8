// Step 2, the sign-up form: large white captions over the page's small ones, seven
// boxes on the drawn ones, a picture-code row and a button that checks nothing. Each
// control's bounds, font and caption, and the tab chain, are in tst_stepwindows.

#include "layoutjson.h"
#include "testmain.h"
#include "trainer.h"

#include <QAbstractItemView>
#include <QDir>

// Drives the second window through synthetic keys, clicks and direct setters, then reads the
// results back from its controls or from a grabbed picture. Each test constructs a TTrainer before
// it touches Form2, while the data functions run without one and take their expected values from
// the layout through StepLayout(2). Questions and picture code are read from there, so changing
// them in the layout needs no change here. Form3 matters only to the last test, as the window that
// the button brings up.
class TestStep2 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void passwordBoxesShowAsterisks();
    void editsTakeAnyLength();
    void questionList();
    void typingPicksAQuestion_data();
    void typingPicksAQuestion();
    void captionsDrawn();
    void buttonChecksNothing_data();
    void buttonChecksNothing();
};

void TestStep2::passwordBoxesShowAsterisks()
{
    TTrainer trainer;
    Form2->Show();
    // Three typed letters must show as exactly three asterisks while text() still returns the
    // letters, so the masking affects the display alone.
    for (TEdit *box : {Form2->Edit4, Form2->Edit5}) {
        QTest::keyClicks(box, QStringLiteral("abc"));
        QCOMPARE(box->text(), QStringLiteral("abc"));
        QCOMPARE(box->displayText(), QStringLiteral("***"));
    }
    // The counter-check: an ordinary box must not mask what is typed.
    QTest::keyClicks(Form2->Edit3, QStringLiteral("abc"));
    QCOMPARE(Form2->Edit3->displayText(), QStringLiteral("abc"));
}

void TestStep2::editsTakeAnyLength()
{
    TTrainer trainer;
    // Far beyond QLineEdit's default limit of 32767 characters, at which setText would cut the
    // text and make the sizes differ.
    const QString longText(100000, QLatin1Char('a'));
    for (TEdit *box : {Form2->Edit1, Form2->Edit4, Form2->Edit7}) {
        box->setText(longText);
        QCOMPARE(box->text().size(), longText.size());
    }
}

void TestStep2::questionList()
{
    TTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    TComboBox *list = Form2->ComboBox1;
    // The same list as the layout holds it, to compare with what the built control offers.
    const QJsonObject laidOut = ControlOf(StepLayout(2), QStringLiteral("ComboBox1"));
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    QCOMPARE(items, laidOut[QLatin1String("items")].toVariant().toStringList());
    // The key presses below step to items[1], so the list needs two entries at least.
    QVERIFY(items.size() >= 2);
    // No question is chosen at first: index -1 goes with an empty current text.
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(list->currentText().isEmpty());
    QVERIFY(!list->isEditable());
    QCOMPARE(list->maxVisibleItems(), 8);

    // From -1 the first Down lands on item 0, the second on item 1, and Up returns to item 0.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), items[0]);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), items[1]);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentText(), items[0]);
    QCOMPARE(list->view()->sizeHintForRow(0), laidOut[QLatin1String("item height")].toInt());
}

void TestStep2::typingPicksAQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("question");  // -1: none
    // Each item's first letter picks the first item that begins with it (two of the
    // questions share theirs), in either case.
    const QStringList items =
        ControlOf(StepLayout(2), QStringLiteral("ComboBox1"))[QLatin1String("items")].toVariant().toStringList();
    // One row per question. With items beginning A, B, A the expected indexes would be 0, 1, 0:
    // the third row also expects the first A. The search cannot come up empty, because each item
    // begins with its own letter.
    for (const QString &item : items) {
        const QString letter = item.left(1);
        const auto first =
            std::find_if(items.begin(), items.end(), [&](const QString &i) { return i.startsWith(letter); });
        QTest::addRow("the letter of «%s»", qPrintable(item)) << letter << int(first - items.begin());
    }
    QTest::newRow("the first item's letter in lower case") << items.value(0).left(1).toLower() << 0;
    QTest::newRow("a text no item begins with") << QStringLiteral("zzz 123") << -1;
}

// Typing into the list picks the question it begins with and never becomes text of its own.
void TestStep2::typingPicksAQuestion()
{
    QFETCH(QString, typed);
    QFETCH(int, question);
    TTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    TComboBox *list = Form2->ComboBox1;
    list->setFocus();
    // Qt's key codes for letters are those of the capitals, hence toUpper for the key, while the
    // event's text carries the letter in the case it was typed.
    for (const QChar letter : typed)  // QTest::keyClicks takes ASCII alone
        QTest::sendKeyEvent(QTest::Click, list, Qt::Key(letter.toUpper().unicode()), QString(letter), Qt::NoModifier);
    list->hidePopup();  // the space of a text opens the list
    // For the row that matches nothing, both checks together show that the typed letters neither
    // chose an item nor stayed behind as text.
    QCOMPARE(list->currentIndex(), question);
    QCOMPARE(list->currentText(), question < 0 ? QString() : list->itemText(question));
}

// Compares each caption pixel by pixel with what should lie behind it. Window coordinates index
// the grab directly, which fits scale 1, where a layout pixel is one device pixel.
void TestStep2::captionsDrawn()
{
    TTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    const QImage shown = GrabWindow(*Form2, QStringLiteral("step2-captions"));
    for (TLabel *label : {Form2->Label1, Form2->Label2, Form2->Label3, Form2->Label4, Form2->Label5, Form2->Label6,
                          Form2->Label7, Form2->Label8, Form2->Label9}) {
        // This image starts at the label's own corner and the page picture at Image1's, so each
        // lookup subtracts that control's position: with a label at (100, 50), window pixel (103,
        // 52) is ink pixel (3, 2).
        const QImage ink = InkOf(*label);
        const QImage &picture = Form2->Image1->Picture()->Image();
        int letters = 0;
        for (const QRect &part : UncoveredPart(*Form2, label->geometry()))
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x) {
                    // Anything but pure white counts as ink, pale edges of smoothed letters
                    // included. Such pixels are counted but not compared, since their colour is a
                    // blend.
                    const bool isInk = ink.pixel(x - label->x(), y - label->y()) != qRgb(255, 255, 255);
                    letters += isInk;
                    // Opaque labels hide the picture; transparent ones show it around their letters.
                    const QRgb under = label->Transparent()
                        ? picture.pixel(x - Form2->Image1->x(), y - Form2->Image1->y())
                        : qRgb(255, 255, 255);
                    if (!isInk && shown.pixel(x, y) != under)
                        QFAIL(qPrintable(QStringLiteral("%1: (%2, %3) is not what lies under it")
                                             .arg(label->objectName())
                                             .arg(x)
                                             .arg(y)));
                }
        // A label that drew nothing would pass the loop above, as all its pixels would match what
        // lies under them; the count rules that out.
        QVERIFY2(letters > 20, qPrintable(label->objectName() + " draws no letters"));
    }
}

void TestStep2::buttonChecksNothing_data()
{
    // Each list must hold seven entries, because the test indexes typed[0] to typed[6] without
    // checking the size.
    QTest::addColumn<QStringList>("typed");  // Edit1 … Edit7
    QTest::addColumn<int>("question");
    QTest::newRow("everything empty") << QStringList(7) << -1;
    QTest::newRow("passwords differ, no question, wrong code")
        << QStringList{"Anna", "Petrova", "anna", "secret1", "secret2", "Murka", "xxxxxx"} << -1;
    // The code the page shows is the caption of Label9, so this row enters the matching one.
    const QString code = ControlOf(StepLayout(2), QStringLiteral("Label9"))[QLatin1String("caption")].toString();
    QTest::newRow("all filled in") << QStringList{"Anna", "Petrova", "anna", "pw", "pw", "Murka", code} << 1;
}

// Empty, contradictory and complete entries must all end alike: Form3 shows and Form2 hides. The
// boxes can still be read afterwards because the window is hidden, not destroyed.
void TestStep2::buttonChecksNothing()
{
    QFETCH(QStringList, typed);
    QFETCH(int, question);
    TTrainer trainer;
    Form2->Show();
    TEdit *boxes[] = {Form2->Edit1, Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5, Form2->Edit6, Form2->Edit7};
    for (int i = 0; i < 7; ++i)
        QTest::keyClicks(boxes[i], typed[i]);
    // An index of -1 leaves the list without a choice.
    Form2->ComboBox1->setCurrentIndex(question);
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    QVERIFY(Form3->isVisible());
    QVERIFY(!Form2->isVisible());
    for (int i = 0; i < 7; ++i)
        QCOMPARE(boxes[i]->text(), typed[i]);  // kept as typed, never cleared
}

MAILTRAINER_TEST_MAIN(TestStep2)
#include "tst_step2.moc"
