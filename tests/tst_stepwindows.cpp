// The step windows of the edition this test embeds, side by side: each one's
// title, size, frame and place on the edition's test screen, and how it draws its page
// picture: at its natural size where the layout puts it, white patches over the drawn
// fields, the window's own colour wherever the picture does not reach.

#include "testmain.h"
#include "trainer.h"

#include <QDir>

namespace {

enum class TFrame { Fixed, Resizable, Tool };

struct TStepWindow {
    QSize client;
    TFrame frame;
    QPoint corner;        // the frame's top-left on the edition's test screen, step 1 showing
    QRect picture;        // what the window shows of the page picture
    QStringList patches;  // those inside the window
};

// The same in both editions.
const QString kTitles[] = {
    QStringLiteral("Регистрация почтового ящика. Шаг 1."),
    QStringLiteral("Регистрация почтового ящика. Шаг2. "),
    QStringLiteral("Шаг3. Использование почты."),
    QStringLiteral("Шаг4."),
};

// The wide edition on a 1024 x 768 screen: every step centred on it, kept inside it.
const TStepWindow kWide[] = {
    {{1018, 706}, TFrame::Fixed, {3, 31}, {40, 16, 948, 658}, {}},
    {{1024, 712}, TFrame::Fixed, {0, 28}, {56, 0, 944, 661}, {"Image2", "Image3", "Image4", "Image5"}},
    {{1024, 712}, TFrame::Resizable, {0, 28}, {40, 0, 948, 600}, {"Image2", "Image3"}},
    {{1018, 693}, TFrame::Fixed, {3, 37}, {40, 0, 948, 630}, {"Image2", "Image3"}},
};

// The compact edition on a 1280 x 1024 screen: step 1 a tool window at its stored place,
// the others centred on it.
const TStepWindow kCompact[] = {
    {{937, 614}, TFrame::Tool, {217, 76}, {0, 0, 937, 614}, {}},
    {{944, 653}, TFrame::Fixed, {214, 57}, {0, 0, 936, 653}, {"Image2", "Image3", "Image4", "Image5"}},
    {{900, 617}, TFrame::Fixed, {235, 75}, {0, 0, 900, 601}, {"Image2"}},  // Image3 lies past its right edge
    {{949, 651}, TFrame::Fixed, {211, 58}, {0, 0, 940, 651}, {"Image2", "Image3"}},
};

static_assert(std::size(kTitles) == kStepCount && std::size(kWide) == kStepCount && std::size(kCompact) == kStepCount);

const TStepWindow &Expected(int step)
{
    const bool compact = QLatin1String(MAILTRAINER_EDITION) == QLatin1String("compact");
    return (compact ? kCompact : kWide)[step - 1];
}

TForm *Step(int step) { return StepForms().at(step - 1); }

void AddStepRows()
{
    QTest::addColumn<int>("step");
    for (int step = 1; step <= kStepCount; ++step)
        QTest::addRow("step %d", step) << step;
}

}  // namespace

class TestStepWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void windowFields_data() { AddStepRows(); }
    void windowFields();
    void placement();
    void drawing_data() { AddStepRows(); }
    void drawing();
};

void TestStepWindows::windowFields()
{
    QFETCH(int, step);
    const TStepWindow &expected = Expected(step);
    TTrainer trainer;
    TForm *form = Step(step);
    QCOMPARE(form->windowTitle(), kTitles[step - 1]);
    QCOMPARE(form->size(), expected.client);
    QVERIFY(!form->isVisible());  // built hidden
    QCOMPARE(Application->MainForm(), Step(1));
    if (expected.frame == TFrame::Resizable) {
        QCOMPARE(int(form->BorderStyle()), int(TBorderStyle::bsSizeable));
        QVERIFY(form->minimumSize() != form->maximumSize());
    } else {
        QCOMPARE(form->minimumSize(), expected.client);
        QCOMPARE(form->maximumSize(), expected.client);
    }
    QCOMPARE(form->windowFlags().testFlag(Qt::Tool), expected.frame == TFrame::Tool);
    if (expected.frame == TFrame::Tool)
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// Step 1 shows first and stays; each later step is shown and hidden again in turn.
void TestStepWindows::placement()
{
    TTrainer trainer;
    for (int step = 1; step <= kStepCount; ++step) {
        TForm *form = Step(step);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->frameGeometry().topLeft(), Expected(step).corner);
        if (step > 1)
            form->Hide();
    }
}

void TestStepWindows::drawing()
{
    QFETCH(int, step);
    const TStepWindow &expected = Expected(step);
    TTrainer trainer;
    TForm *form = Step(step);
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QImage shown = GrabWindow(*form, QStringLiteral("%1-step%2").arg(MAILTRAINER_EDITION).arg(step));
    const auto *page = form->findChild<TImage *>(QStringLiteral("Image1"), Qt::FindDirectChildrenOnly);
    QVERIFY(page);
    QString where;

    for (const QString &name : expected.patches) {
        const auto *patch = form->findChild<TImage *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(patch, qPrintable(name));
        QVERIFY2(PatchIsWhite(shown, *form, *patch, &where), qPrintable(name + ": " + where));
    }
    QVERIFY2(ShowsPictureAt(shown, *form, *page, &where), qPrintable(where));

    // Where the page picture ends, the window's colour: no stretched picture, no leftovers.
    const QRect visible = page->geometry() & QRect(page->pos(), page->Picture()->Size()) & form->rect();
    QCOMPARE(visible, expected.picture);
    QRegion background = QRegion(form->rect()) - expected.picture;
    for (const QWidget *child : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != page && child->isVisible())
            background -= child->geometry();
    const QRgb colour = form->palette().color(QPalette::Window).rgb();
    for (const QRect &part : background)
        QVERIFY2(IsSolid(shown, part, colour, &where), qPrintable(where));
}

MAILTRAINER_TEST_MAIN(TestStepWindows)
#include "tst_stepwindows.moc"
