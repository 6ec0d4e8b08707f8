// Step 2, the sign-up form: large white captions over the page's small ones, seven
// boxes on the drawn ones, a picture-code row and a button that checks nothing.

#include "testmain.h"
#include "trainer.h"

#include <QAbstractItemView>
#include <QDir>

// Builds the sign-up window afresh for each test and compares it with expected values: the
// controls with a table, the boxes, list and button with the keys and clicks they were sent, and a
// grab of the window with the page picture. Qt Test calls a slot ending in _data before the slot
// it is named after, which then runs once for each row. A test first creates its own TTrainer and
// only then reaches the window through Form2. Tests that read or set the focus wait for the window
// to become active first.
class TestStep2 : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, so the directory named by GRAB_DIR exists by the time
    // captionsDrawn grabs the window. mkpath makes missing parents too and succeeds if the
    // directory is already there.
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void controls_data();
    void controls();
    void tabChain();
    void passwordBoxesShowAsterisks();
    void editsTakeAnyLength();
    void questionList();
    void typingPicksAQuestion_data();
    void typingPicksAQuestion();
    void captionsDrawn();
    void buttonChecksNothing_data();
    void buttonChecksNothing();
};

// A row names a control and gives its bounds as x, y, width and height. An empty face makes
// controls() skip family, size and colour, so the 0 pixels of the image rows are never compared.
void TestStep2::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("face");  // "" for the window font
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("caption");
    const QString times = QStringLiteral("Liberation Serif"), arial = QStringLiteral("Liberation Sans"),
                  black = QStringLiteral("Inter");
    // The captions hold Cyrillic, so they go through fromUtf8; fromLatin1 would turn each of their
    // bytes into a separate character.
    const auto row = [](const char *name, QRect bounds, QString face, int pixels, const char *caption = "") {
        QTest::newRow(name) << QString::fromLatin1(name) << bounds << face << pixels << QString::fromUtf8(caption);
    };
    row("Image1", {56, 0, 944, 661}, "", 0);
    row("Image2", {616, 235, 128, 42}, "", 0);
    row("Image3", {672, 480, 243, 49}, "", 0);
    row("Image4", {64, 464, 219, 55}, "", 0);
    row("Label1", {364, 32, 35, 22}, times, 19, "Имя");
    row("Label2", {364, 96, 73, 22}, times, 19, "Фамилия");
    row("Label3", {364, 160, 151, 22}, times, 19, "Придумайте логин");
    row("Label4", {364, 224, 160, 22}, times, 19, "Придумайте пароль");
    // The three spaces are part of the expected caption, which is compared exactly.
    row("Label5", {368, 312, 158, 22}, times, 19, "Повторите   пароль");
    row("Label6", {364, 376, 256, 22}, times, 19, "Выберите контрольный вопрос");
    row("Label7", {366, 428, 247, 22}, times, 19, "Ответ на контрольный вопрос");
    row("Edit1", {364, 56, 253, 29}, times, 19);
    row("Edit2", {364, 120, 249, 27}, times, 16);
    row("Edit3", {364, 184, 249, 27}, times, 16);
    row("Edit4", {364, 245, 251, 27}, times, 16);
    row("Edit5", {364, 336, 257, 27}, times, 16);
    row("Edit6", {364, 451, 257, 29}, times, 19);
    row("Image5", {310, 272, 301, 24}, "", 0);
    row("ComboBox1", {364, 397, 260, 27}, times, 16);
    row("Label8", {364, 504, 193, 22}, times, 19, "Введите код с картинки");
    row("Label9", {364, 536, 71, 24}, black, 16, "RtW12U");
    row("Edit7", {453, 536, 167, 27}, times, 16);
    row("Button1", {360, 584, 264, 26}, arial, 16, "Перейти к использованию почты");
}

void TestStep2::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(QString, caption);
    TTrainer trainer;
    // The row's name is looked up as an object name. Taking direct children only keeps a widget
    // nested inside a control from matching, and makes geometry(), which is relative to the
    // parent, a position in the window.
    auto *control = Form2->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(control->geometry(), bounds);
    if (!face.isEmpty()) {
        QCOMPARE(control->font().families().value(0), face);
        QCOMPARE(control->font().pixelSize(), pixels);
        QCOMPARE(control->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    // Each cast gives null for a control of another type, so a row meets only the checks of its
    // own kind.
    if (auto *label = qobject_cast<TLabel *>(control))
        QCOMPARE(label->Caption(), caption);
    if (auto *button = qobject_cast<TButton *>(control))
        QCOMPARE(button->text(), caption);
    if (auto *edit = qobject_cast<TEdit *>(control))
        QVERIFY(edit->text().isEmpty());
    // The captions of the form are opaque white; the picture-code row's are transparent.
    if (auto *label = qobject_cast<TLabel *>(control))
        QCOMPARE(label->Transparent(), name == QLatin1String("Label8") || name == QLatin1String("Label9"));
    // The family name says nothing about weight, so a lighter cut of the same family would pass
    // the font checks above.
    if (name == QLatin1String("Label9"))  // Arial Black
        QCOMPARE(control->font().weight(), QFont::Black);
}

void TestStep2::tabChain()
{
    TTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    // Nine stops and then the first again: the nine presses below also prove that Tab wraps from
    // Button1 to Edit1.
    const QStringList forward = {"Edit1", "Edit2",     "Edit3", "Edit4",   "Edit5",
                                 "Edit6", "ComboBox1", "Edit7", "Button1", "Edit1"};
    // Focus can arrive a little after the window becomes active. Until then focusWidget() may be
    // null, and the next line dereferences it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form2->Edit1));
    QStringList seen = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, forward);
    // The way back starts where the way forward ended, on Edit1, so the first Backtab has to wrap
    // to Button1 and the ninth reaches Edit1 again.
    QStringList back = {seen.last()};
    for (int i = 1; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << QApplication::focusWidget()->objectName();
    }
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    QCOMPARE(back, backward);
}

// text() must keep the real letters while displayText() hides them. Edit3, the login box, is the
// counter-check that an ordinary box shows what is typed.
void TestStep2::passwordBoxesShowAsterisks()
{
    TTrainer trainer;
    Form2->Show();
    for (TEdit *box : {Form2->Edit4, Form2->Edit5}) {
        QTest::keyClicks(box, QStringLiteral("abc"));
        QCOMPARE(box->text(), QStringLiteral("abc"));
        QCOMPARE(box->displayText(), QStringLiteral("***"));
    }
    QTest::keyClicks(Form2->Edit3, QStringLiteral("abc"));
    QCOMPARE(Form2->Edit3->displayText(), QStringLiteral("abc"));
}

void TestStep2::editsTakeAnyLength()
{
    TTrainer trainer;
    // Qt's line edit cuts its text at 32767 characters unless told otherwise, so 100000 shows that
    // the limit has been raised.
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
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    QCOMPARE(items, (QStringList{"Фамилия мамы", "Кличка животного", "Любимое блюдо", "Любимая игрушка"}));
    // No question is chosen at the start, so the first Down below goes from -1 to item 0 and the
    // second to item 1.
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(list->currentText().isEmpty());
    QVERIFY(!list->isEditable());
    QCOMPARE(list->maxVisibleItems(), 8);

    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), items[0]);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), items[1]);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentText(), items[0]);
    QCOMPARE(list->view()->sizeHintForRow(0), 19);
}

// The third row is lower case although its item begins with a capital, so matching has to ignore
// case. For "Л" items 2 and 3 both qualify and the earlier one must win.
void TestStep2::typingPicksAQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("question");  // -1: none
    QTest::newRow("an item's first letter") << QStringLiteral("К") << 1;
    QTest::newRow("the first of two items with that letter") << QStringLiteral("Л") << 2;
    QTest::newRow("the first item's letter") << QStringLiteral("ф") << 0;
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
    // Qt's key code for a letter is its upper-case code point, while the event's text carries the
    // letter as typed: "ф" is sent as the key Ф with the text "ф".
    for (const QChar letter : typed)  // QTest::keyClicks takes ASCII alone
        QTest::sendKeyEvent(QTest::Click, list, Qt::Key(letter.toUpper().unicode()), QString(letter), Qt::NoModifier);
    list->hidePopup();  // the space of a text opens the list
    QCOMPARE(list->currentIndex(), question);
    QCOMPARE(list->currentText(), question < 0 ? QString() : list->itemText(question));
}

// Goes over the uncovered pixels of each caption and checks those that its letters leave free:
// white for an opaque label, the page picture for a transparent one.
void TestStep2::captionsDrawn()
{
    TTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    const QImage shown = GrabWindow(*Form2, QStringLiteral("step2-captions"));
    for (TLabel *label : {Form2->Label1, Form2->Label2, Form2->Label3, Form2->Label4, Form2->Label5, Form2->Label6,
                          Form2->Label7, Form2->Label8, Form2->Label9}) {
        // The ink image starts at the label's own corner, the grab and the picture do not. A
        // window pixel (364, 504), the corner of Label8, is (0, 0) in the ink and (308, 504) in
        // the picture, because Image1 stands at (56, 0). The 56 below has to follow Image1 if it
        // moves.
        const QImage ink = InkOf(*label);
        const QImage &picture = Form2->Image1->Picture()->Image();
        int letters = 0;
        for (const QRect &part : UncoveredPart(*Form2, label->geometry()))
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x) {
                    const bool isInk = ink.pixel(x - label->x(), y - label->y()) != qRgb(255, 255, 255);
                    letters += isInk;
                    // Opaque labels hide the picture; transparent ones show it around their letters.
                    const QRgb under = label->Transparent() ? picture.pixel(x - 56, y) : qRgb(255, 255, 255);
                    if (!isInk && shown.pixel(x, y) != under)
                        QFAIL(qPrintable(QStringLiteral("%1: (%2, %3) is not what lies under it")
                                             .arg(label->objectName())
                                             .arg(x)
                                             .arg(y)));
                }
        // A label without any ink would pass the loop above, since its whole area would match what
        // lies under it; the count rules that out.
        QVERIFY2(letters > 20, qPrintable(label->objectName() + " draws no letters"));
    }
}

// Each row needs exactly seven texts, as the test indexes them by box; QStringList(7) holds seven
// empty ones. A question of -1 leaves the list without a choice.
void TestStep2::buttonChecksNothing_data()
{
    QTest::addColumn<QStringList>("typed");  // Edit1 … Edit7
    QTest::addColumn<int>("question");
    QTest::newRow("everything empty") << QStringList(7) << -1;
    QTest::newRow("passwords differ, no question, wrong code")
        << QStringList{"Anna", "Petrova", "anna", "secret1", "secret2", "Murka", "xxxxxx"} << -1;
    QTest::newRow("all filled in") << QStringList{"Anna", "Petrova", "anna", "pw", "pw", "Murka", "RtW12U"} << 1;
}

void TestStep2::buttonChecksNothing()
{
    QFETCH(QStringList, typed);
    QFETCH(int, question);
    TTrainer trainer;
    Form2->Show();
    TEdit *boxes[] = {Form2->Edit1, Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5, Form2->Edit6, Form2->Edit7};
    for (int i = 0; i < 7; ++i)
        QTest::keyClicks(boxes[i], typed[i]);
    Form2->ComboBox1->setCurrentIndex(question);
    // The click is handled before mouseClick returns, so the change from Form2 to Form3 can be
    // checked at once, without waiting.
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    QVERIFY(Form3->isVisible());
    QVERIFY(!Form2->isVisible());
    for (int i = 0; i < 7; ++i)
        QCOMPARE(boxes[i]->text(), typed[i]);  // kept as typed, never cleared
}

MAILTRAINER_TEST_MAIN(TestStep2)
#include "tst_step2.moc"
