// The compact edition: the same windows in smaller sizes, all placed around step 1,
// which is a tool window at a fixed place and carries the builder's credit line; its
// layouts differ from the wide ones in the bounds of controls alone.

#include "testmain.h"
#include "layoutfiles.h"
#include "trainer.h"

#include <QDir>

namespace {

TFormLayout Load(const char *folder, int form, TPictureStore &pictures)
{
    const TResult<TFormLayout> layout = LoadLayoutFile(QString::fromUtf8(folder), form, pictures);
    if (!layout)
        qFatal("%s", qPrintable(layout.Error()));
    return *layout;
}

QRect Bounds(const TControlLayout &c) { return {c.left, c.top, c.width, c.height}; }

struct WindowValues {
    QPoint stored;
    QSize client;
    TBorderStyle border;
};

}  // namespace

class TestCompact : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void layoutsDifferOnlyWhereTheyShould();
    void laterStepsFollowStep1Moved();
    void aStepMadeReadyAheadFollowsStep1Moved();
    void step1CarriesTheCredit();
    void walkEndsTheProgram();
    void closingStep1EndsTheProgram();
};

void TestCompact::layoutsDifferOnlyWhereTheyShould()
{
    using B = TBorderStyle;
    const WindowValues windows[] = {{{217, 76}, {937, 614}, B::bsToolWindow},
                                    {{50, 98}, {944, 653}, B::bsSingle},
                                    {{62, 170}, {900, 617}, B::bsSingle},
                                    {{55, 22}, {949, 651}, B::bsSingle}};
    // The compact bounds of every control that moves or changes size; all others keep the wide ones.
    const QHash<QString, QRect> moved = {
        {"1.Image1", {0, 0, 952, 658}},       {"1.Button1", {824, 96, 105, 25}}, {"2.Image1", {-8, 0, 944, 661}},
        {"2.Image2", {560, 240, 128, 42}},    {"2.Image3", {608, 477, 243, 49}}, {"2.Image4", {0, 464, 219, 55}},
        {"2.Label1", {304, 32, 35, 22}},      {"2.Label2", {304, 96, 73, 22}},   {"2.Label3", {304, 160, 151, 22}},
        {"2.Label4", {304, 224, 160, 22}},    {"2.Label5", {304, 312, 158, 22}}, {"2.Label6", {304, 376, 256, 22}},
        {"2.Label7", {304, 428, 247, 22}},    {"2.Label8", {304, 504, 193, 22}}, {"2.Label9", {304, 536, 71, 24}},
        {"2.Edit1", {304, 56, 253, 29}},      {"2.Edit2", {304, 120, 249, 27}},  {"2.Edit3", {304, 184, 249, 27}},
        {"2.Edit4", {304, 248, 251, 27}},     {"2.Edit5", {304, 336, 257, 27}},  {"2.Edit6", {304, 451, 257, 29}},
        {"2.ComboBox1", {304, 397, 260, 27}}, {"2.Edit7", {394, 536, 167, 27}},  {"2.Button1", {304, 576, 264, 26}},
        {"3.Image1", {0, 0, 949, 601}},       {"3.Edit1", {296, 136, 482, 26}},  {"3.Edit2", {296, 176, 485, 26}},
        {"3.Button1", {256, 88, 110, 40}},    {"3.Image2", {368, 88, 333, 31}},  {"3.Memo1", {256, 216, 638, 364}},
        {"3.Image3", {904, 216, 45, 168}},    {"4.Image1", {-8, 0, 949, 665}},   {"4.Button1", {416, 512, 157, 32}},
    };
    QStringList overrides;
    TPictureStore pictures;  // one store: both editions' controls get the same pictures
    static_assert(std::size(windows) == kStepCount);
    for (int form = 1; form <= kStepCount; ++form) {
        const TFormLayout wide = Load(MAILTRAINER_WIDE_LAYOUTS, form, pictures);
        const TFormLayout compact = Load(MAILTRAINER_COMPACT_LAYOUTS, form, pictures);
        const WindowValues &w = windows[form - 1];
        QCOMPARE(compact.storedPos, w.stored);
        QCOMPARE(compact.clientSize, w.client);
        QCOMPARE(int(compact.borderStyle), int(w.border));
        QCOMPARE(int(compact.position), int(TPosition::poMainFormCenter));
        QCOMPARE(compact.caption, wide.caption);

        const size_t added = form == 1 ? 1 : 0;  // the credit line
        QCOMPARE(compact.controls.size(), wide.controls.size() + added);
        for (size_t i = 0; i < wide.controls.size(); ++i) {
            const TControlLayout &a = wide.controls[i], &b = compact.controls[i];
            QCOMPARE(b.name, a.name);
            const QString key = QStringLiteral("%1.%2").arg(form).arg(a.name);
            QCOMPARE(Bounds(b), moved.value(key, Bounds(a)));
            if (Bounds(b) != Bounds(a))
                overrides << key;
            TControlLayout boundsAside = b;
            std::tie(boundsAside.left, boundsAside.top, boundsAside.width, boundsAside.height) =
                std::tie(a.left, a.top, a.width, a.height);
            QVERIFY2(boundsAside == a,
                     qPrintable(key + QStringLiteral(" differs from the wide edition beyond its bounds")));
        }
    }
    // Every listed move is a real change from the wide edition.
    QStringList listed = moved.keys();
    listed.sort();
    overrides.sort();
    QCOMPARE(overrides, listed);

    const TFormLayout step1 = Load(MAILTRAINER_COMPACT_LAYOUTS, 1, pictures);
    const TControlLayout &credit = step1.controls.back();
    QCOMPARE(credit.name, QStringLiteral("Label1"));
    QCOMPARE(Bounds(credit), QRect(344, 568, 264, 14));
    QVERIFY(credit.As<TLabelLayout>().transparent);
    QVERIFY(!credit.font);
    QCOMPARE(credit.As<TLabelLayout>().caption, QStringLiteral(MAILTRAINER_CREDIT));
}

// Where the steps go around step 1 at its stored place is in tst_stepwindows.
void TestCompact::laterStepsFollowStep1Moved()
{
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->move(300, 200);
    QTRY_COMPARE(Form1->frameGeometry().topLeft(), QPoint(300, 200));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(Form2->frameGeometry().topLeft(), QPoint(300 + (937 - 944) / 2, 200 + (614 - 653) / 2));
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    QCOMPARE(Form3->frameGeometry().topLeft(), QPoint(300 + (937 - 900) / 2, 200 + (614 - 617) / 2));
}

void TestCompact::aStepMadeReadyAheadFollowsStep1Moved()
{
    TTrainer trainer;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(!Form2->isVisible());
    Form1->move(300, 200);
    QTRY_COMPARE(Form1->frameGeometry().topLeft(), QPoint(300, 200));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(Form2->frameGeometry().topLeft(), QPoint(300 + (937 - 944) / 2, 200 + (614 - 653) / 2));
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->frameGeometry().topLeft(), QPoint(300 + (937 - 944) / 2, 200 + (614 - 653) / 2));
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
    const QRect line = Form1->Label1->geometry();
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            const bool isInk = ink.pixel(x - line.x(), y - line.y()) != qRgb(255, 255, 255);
            if (isInk)
                letters += shown.pixel(x, y) != picture.pixel(x, y);
            else
                QCOMPARE(shown.pixel(x, y), picture.pixel(x, y));  // transparent around its letters
        }
    QVERIFY2(letters > 50, "the credit line is not drawn");
}

void TestCompact::walkEndsTheProgram()
{
    TTrainer trainer;
    QVERIFY(RunEndsByItself([] {
        for (TForm *step : StepForms())
            QTest::mouseClick(step->findChild<TButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    }));
}

void TestCompact::closingStep1EndsTheProgram()
{
    TTrainer trainer;
    QVERIFY(RunEndsByItself([] { Form1->Close(); }));
}

MAILTRAINER_TEST_MAIN(TestCompact)
#include "tst_compact.moc"
