// The compact edition: the same windows in smaller sizes, all placed around step 1,
// which is a tool window at a fixed place and carries the builder's credit line; its
// layouts differ from the wide ones in the bounds of controls alone.

#include "testmain.h"
#include "layoutfiles.h"
#include "trainer.h"
#include "valuenames.h"

#include <QDir>

namespace {

// qFatal ends the program, so the result is dereferenced only when the layout was read. QVERIFY
// would not do here: on failure it returns without a value, which a function returning a layout
// cannot.
TFormLayout Load(const char *folder, int form, TPictureStore &pictures)
{
    const TResult<TFormLayout> layout = LoadLayoutFile(QString::fromUtf8(folder), form, pictures);
    if (!layout)
        qFatal("%s", qPrintable(layout.Error()));
    return *layout;
}

// QRect takes left, top, width and height, the order used in the tables below; its right() and
// bottom() are the last pixels inside, one less than left + width and top + height.
QRect Bounds(const TControlLayout &c) { return {c.left, c.top, c.width, c.height}; }

}  // namespace

class TestCompact : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void layoutsDifferOnlyWhereTheyShould();
    void laterStepsFollowStep1Moved_data();
    void laterStepsFollowStep1Moved();
    void step1CarriesTheCredit();
};

// Step 1 a tool window at its own corner, the later steps placed around it; the same
// titles and controls as the wide edition's, which only their bounds may differ from.
void TestCompact::layoutsDifferOnlyWhereTheyShould()
{
    QStringList moved;
    TPictureStore pictures;  // one store: both editions' controls get the same pictures
    for (int form = 1; form <= kStepCount; ++form) {
        const TFormLayout wide = Load(MAILTRAINER_WIDE_LAYOUTS, form, pictures);
        const TFormLayout compact = Load(MAILTRAINER_COMPACT_LAYOUTS, form, pictures);
        if (form == 1) {
            QCOMPARE(compact.storedPos, QPoint(217, 76));
            QCOMPARE(compact.borderStyle, TBorderStyle::bsToolWindow);
        } else {
            QCOMPARE(compact.borderStyle, TBorderStyle::bsSingle);
        }
        QCOMPARE(compact.position, TPosition::poMainFormCenter);
        QCOMPARE(compact.caption, wide.caption);
        QVERIFY(compact.clientSize.width() < wide.clientSize.width());
        QVERIFY(compact.clientSize.height() < wide.clientSize.height());

        const size_t added = form == 1 ? 1 : 0;  // the credit line
        QCOMPARE(compact.controls.size(), wide.controls.size() + added);
        for (size_t i = 0; i < wide.controls.size(); ++i) {
            const TControlLayout &a = wide.controls[i], &b = compact.controls[i];
            QCOMPARE(b.name, a.name);
            const QString key = QStringLiteral("%1.%2").arg(form).arg(a.name);
            if (Bounds(b) != Bounds(a))
                moved << key;
            TControlLayout boundsAside = b;
            std::tie(boundsAside.left, boundsAside.top, boundsAside.width, boundsAside.height) =
                std::tie(a.left, a.top, a.width, a.height);
            QVERIFY2(boundsAside == a,
                     qPrintable(key + QStringLiteral(" differs from the wide edition beyond its bounds")));
        }
    }
    // Smaller windows: each step's page at least is laid out anew.
    for (int form = 1; form <= kStepCount; ++form)
        QVERIFY2(moved.contains(QStringLiteral("%1.Image1").arg(form)), qPrintable(moved.join(QLatin1Char(' '))));

    const TFormLayout step1 = Load(MAILTRAINER_COMPACT_LAYOUTS, 1, pictures);
    const TControlLayout &credit = step1.controls.back();
    QCOMPARE(credit.name, QStringLiteral("Label1"));
    QCOMPARE(credit.kind, TControlKind::Label);
    QVERIFY(QRect(QPoint(0, 0), step1.clientSize).contains(Bounds(credit)));
    QVERIFY(credit.As<TLabelLayout>().transparent);
    QVERIFY(!credit.font);
    QCOMPARE(credit.As<TLabelLayout>().caption, QStringLiteral(MAILTRAINER_CREDIT));
}

void TestCompact::laterStepsFollowStep1Moved_data()
{
    QTest::addColumn<bool>("readyAhead");
    QTest::newRow("step 2 shown at once") << false;
    QTest::newRow("step 2 drawn ahead while step 1 showed") << true;
}

// Step 1 moved by the learner: each later step is centred on where it is now, even one
// made ready before the move. Where they go around its stored place is in tst_stepwindows.
void TestCompact::laterStepsFollowStep1Moved()
{
    QFETCH(bool, readyAhead);
    TTrainer trainer;
    TPaintsSeen paints;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    if (readyAhead) {
        QTRY_VERIFY(paints.Of(Form2->Image1) > 0);
        QVERIFY(!Form2->isVisible());
    }
    const QPoint moved(300, 200);
    Form1->move(moved);
    QTRY_COMPARE(Form1->frameGeometry().topLeft(), moved);
    const auto aroundStep1 = [&](const TForm *form) {
        return moved + QPoint((Form1->width() - form->width()) / 2, (Form1->height() - form->height()) / 2);
    };
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(Form2->frameGeometry().topLeft(), aroundStep1(Form2));
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->frameGeometry().topLeft(), aroundStep1(Form2));
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    QCOMPARE(Form3->frameGeometry().topLeft(), aroundStep1(Form3));
}

void TestCompact::step1CarriesTheCredit()
{
    TTrainer trainer;
    QVERIFY(Form1->Label1);
    QCOMPARE(Form1->Label1->Caption(), QStringLiteral(MAILTRAINER_CREDIT));
    QCOMPARE(Form1->Label1->font(), Form1->font());

    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const QImage shown = GrabWindow(*Form1, QStringLiteral("compact-step1"));
    const QImage ink = InkOf(*Form1->Label1);
    const QImage &picture = Form1->Image1->Picture()->Image();
    int letters = 0;
    // The label's rectangle indexes both the grab and the picture, which works because step 1's
    // Image1 sits at 0, 0 in the window. Step 2's, at -8, would need an offset.
    const QRect line = Form1->Label1->geometry();
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            // The ink image starts at the label's own corner, so x = 344, y = 568 in the window is
            // its pixel 0, 0. White counts as background.
            const bool isInk = ink.pixel(x - line.x(), y - line.y()) != qRgb(255, 255, 255);
            // Adds one where the grab differs from the picture. A letter's pixel may happen to
            // have the picture's colour, so single matches are no failure and only the total is
            // judged.
            if (isInk)
                letters += shown.pixel(x, y) != picture.pixel(x, y);
            else
                QCOMPARE(shown.pixel(x, y), picture.pixel(x, y));  // transparent around its letters
        }
    QVERIFY2(letters > 50, "the credit line is not drawn");
}

MAILTRAINER_TEST_MAIN(TestCompact)
#include "tst_compact.moc"
