// The step windows of the edition this test embeds, side by side, compared with what
// their layouts say: each one's title, size, frame, controls, tab chain and place on the
// edition's test screen, and how it draws its page picture: at its natural size where
// the layout puts it, white patches over the drawn fields, the window's own colour
// wherever the picture does not reach.

#include "layoutjson.h"
#include "testmain.h"
#include "trainer.h"
#include "valuenames.h"

#include "window/placement.h"

#include <QDir>
#include <QJsonArray>

namespace {

// The same in both editions.
const QString kTitles[] = {
    QStringLiteral("Регистрация почтового ящика. Шаг 1."),
    QStringLiteral("Регистрация почтового ящика. Шаг2. "),
    QStringLiteral("Шаг3. Использование почты."),
    QStringLiteral("Шаг4."),
};

static_assert(std::size(kTitles) == kStepCount);

bool IsCompact() { return QLatin1String(MAILTRAINER_EDITION) == QLatin1String("compact"); }

TForm *Step(int step) { return StepForms().at(step - 1); }

void AddStepRows()
{
    QTest::addColumn<int>("step");
    for (int step = 1; step <= kStepCount; ++step)
        QTest::addRow("step %d", step) << step;
}

TPosition PlacementOf(const QJsonObject &layout)
{
    const QString mode = layout[QLatin1String("placement")].toString();
    if (mode == QLatin1String("poDesktopCenter"))
        return TPosition::poDesktopCenter;
    if (mode == QLatin1String("poMainFormCenter"))
        return TPosition::poMainFormCenter;
    return TPosition::poScreenCenter;
}

// Where the placement rules (window/placement, checked case by case in tst_placement)
// put the step on the test screen, from what its layout says: no frame offscreen.
QPoint PlacedCorner(int step)
{
    const QJsonObject layout = StepLayout(step);
    TPlacementRequest request;
    request.mode = PlacementOf(layout);
    request.client = ClientSizeOf(layout);
    request.stored = {layout[QLatin1String("left")].toInt(), layout[QLatin1String("top")].toInt()};
    request.isMainForm = step == 1;
    if (step > 1)
        request.mainForm = QRect(Step(1)->frameGeometry().topLeft(), Step(1)->size());
    const QScreen *screen = QGuiApplication::primaryScreen();
    request.screens.monitors = {screen->geometry()};
    request.screens.available = {screen->availableGeometry()};
    request.screens.desktop = screen->geometry();
    return PlaceForm(request);
}

// The white patches of a step that reach into its window.
QStringList PatchesInside(const QJsonObject &layout)
{
    QStringList patches;
    const QRect client(QPoint(0, 0), ClientSizeOf(layout));
    for (const QJsonValue control : ControlsOf(layout))
        if (control[QLatin1String("picture")].toString() == QLatin1String("PicWhitePatch") &&
            BoundsOf(control.toObject()).intersects(client))
            patches << control[QLatin1String("name")].toString();
    return patches;
}

}  // namespace

class TestStepWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void windowFields_data() { AddStepRows(); }
    void windowFields();
    void controls_data();
    void controls();
    void tabChain_data() { AddStepRows(); }
    void tabChain();
    void placement();
    void drawing_data() { AddStepRows(); }
    void drawing();
};

void TestStepWindows::windowFields()
{
    QFETCH(int, step);
    const QJsonObject layout = StepLayout(step);
    const QSize client = ClientSizeOf(layout);
    TTrainer trainer;
    TForm *form = Step(step);
    QCOMPARE(form->windowTitle(), kTitles[step - 1]);
    QCOMPARE(form->windowTitle(), layout[QLatin1String("caption")].toString());
    QCOMPARE(form->size(), client);
    QVERIFY(!form->isVisible());  // built hidden
    QCOMPARE(Application->MainForm(), Step(1));
    const QString border = BorderStyleOf(layout);
    if (border == QLatin1String("bsSizeable")) {
        QCOMPARE(form->BorderStyle(), TBorderStyle::bsSizeable);
        QVERIFY(form->minimumSize() != form->maximumSize());
    } else {
        QCOMPARE(form->minimumSize(), client);
        QCOMPARE(form->maximumSize(), client);
    }
    const bool tool = border == QLatin1String("bsToolWindow");
    QCOMPARE(form->windowFlags().testFlag(Qt::Tool), tool);
    if (tool)
        QVERIFY(!form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // Only in the compact edition does step 1 sit at a place of its own, as a tool window.
    QCOMPARE(step == 1 && IsCompact(), tool);

    // The layout's controls and no others.
    QStringList made, laidOut;
    for (const QWidget *child : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        made << child->objectName();
    for (const QJsonValue control : ControlsOf(layout))
        laidOut << control[QLatin1String("name")].toString();
    made.sort();
    laidOut.sort();
    QCOMPARE(made, laidOut);
}

void TestStepWindows::controls_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    for (int step = 1; step <= kStepCount; ++step)
        for (const QJsonValue control : ControlsOf(StepLayout(step))) {
            const QString name = control[QLatin1String("name")].toString();
            QTest::addRow("step %d %s", step, qPrintable(name)) << step << name;
        }
}

// Each control of its layout's kind, at its bounds, with its caption or items, in its
// font and colour; boxes start empty.
void TestStepWindows::controls()
{
    QFETCH(int, step);
    QFETCH(QString, name);
    const QJsonObject layout = StepLayout(step);
    const QJsonObject laidOut = ControlOf(layout, name);
    const QString kind = laidOut[QLatin1String("kind")].toString();
    TTrainer trainer;
    TForm *form = Step(step);
    auto *control = form->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->geometry(), BoundsOf(laidOut));
    const QString caption = laidOut[QLatin1String("caption")].toString();
    if (auto *label = qobject_cast<TLabel *>(control)) {
        QCOMPARE(label->Caption(), caption);
        QCOMPARE(label->Transparent(), laidOut[QLatin1String("transparent")].toBool());
    }
    if (auto *button = qobject_cast<TButton *>(control))
        QCOMPARE(button->text(), caption);
    if (auto *edit = qobject_cast<TEdit *>(control)) {
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(edit->echoMode() == QLineEdit::Password, laidOut.contains(QLatin1String("password char")));
    }
    if (auto *memo = qobject_cast<TMemo *>(control)) {
        QVERIFY(memo->toPlainText().isEmpty());
        QCOMPARE(memo->layoutDirection(), Qt::LeftToRight);
    }
    if (auto *list = qobject_cast<TComboBox *>(control)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, laidOut[QLatin1String("items")].toVariant().toStringList());
        QCOMPARE(list->currentIndex(), -1);
    }
    if (kind == QLatin1String("TImage"))
        return;

    if (!laidOut.contains(QLatin1String("font")))
        QCOMPARE(control->font(), form->font());  // the window's font
    const QJsonObject font = FontOf(layout, laidOut);
    const TStandIn face = StandInFor(font[QLatin1String("name")].toString());
    const bool bold = font[QLatin1String("style")].toArray().contains(QStringLiteral("fsBold"));
    QCOMPARE(control->font().families().value(0), face.family);
    QCOMPARE(control->font().pixelSize(), -font[QLatin1String("height")].toInt());
    QCOMPARE(control->font().weight(), bold ? std::max(face.weight, QFont::Bold) : face.weight);
    const QString colour = font[QLatin1String("colour")].toString();
    if (colour == QLatin1String("clBlack") || colour == QLatin1String("clWhite"))
        QCOMPARE(control->palette().color(QPalette::WindowText),
                 QColor(colour == QLatin1String("clBlack") ? Qt::black : Qt::white));
}

// Tab and Shift+Tab go round the focusable controls in the layout's tab order, starting
// from the first, which has the focus when the step shows.
void TestStepWindows::tabChain()
{
    QFETCH(int, step);
    const QStringList chain = TabChainOf(StepLayout(step));
    QVERIFY(!chain.isEmpty());
    TTrainer trainer;
    TForm *form = Step(step);
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTRY_VERIFY(QApplication::focusWidget());
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), chain.first());
    const QStringList forward = chain + QStringList{chain.first()};
    QStringList seen = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, forward);
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    QStringList back = {seen.last()};
    for (int i = 1; i < backward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(back, backward);
}

// Step 1 shows first and stays; each later step is shown and hidden again in turn.
void TestStepWindows::placement()
{
    TTrainer trainer;
    for (int step = 1; step <= kStepCount; ++step) {
        TForm *form = Step(step);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->frameGeometry().topLeft(), PlacedCorner(step));
        if (step == 1 && IsCompact())
            QCOMPARE(form->frameGeometry().topLeft(), QPoint(217, 76));  // its own corner
        if (step > 1)
            form->Hide();
    }
}

void TestStepWindows::drawing()
{
    QFETCH(int, step);
    const QJsonObject layout = StepLayout(step);
    TTrainer trainer;
    TForm *form = Step(step);
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QImage shown = GrabWindow(*form, QStringLiteral("%1-step%2").arg(MAILTRAINER_EDITION).arg(step));
    const auto *page = form->findChild<TImage *>(QStringLiteral("Image1"), Qt::FindDirectChildrenOnly);
    QVERIFY(page);
    QString where;

    for (const QString &name : PatchesInside(layout)) {
        const auto *patch = form->findChild<TImage *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(patch, qPrintable(name));
        QVERIFY2(PatchIsWhite(shown, *form, *patch, &where), qPrintable(name + ": " + where));
    }
    QVERIFY2(ShowsPictureAt(shown, *form, *page, &where), qPrintable(where));

    // Where the page picture ends, the window's colour: no stretched picture, no leftovers.
    const QRect bounds = BoundsOf(ControlOf(layout, QStringLiteral("Image1")));
    const QRect picture =
        bounds & QRect(bounds.topLeft(), page->Picture()->Size()) & QRect(QPoint(0, 0), ClientSizeOf(layout));
    QVERIFY(!picture.isEmpty());
    const QRect visible = page->geometry() & QRect(page->pos(), page->Picture()->Size()) & form->rect();
    QCOMPARE(visible, picture);
    QRegion background = QRegion(form->rect()) - picture;
    for (const QWidget *child : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != page && child->isVisible())
            background -= child->geometry();
    const QRgb colour = form->palette().color(QPalette::Window).rgb();
    for (const QRect &part : background)
        QVERIFY2(IsSolid(shown, part, colour, &where), qPrintable(where));
}

MAILTRAINER_TEST_MAIN(TestStepWindows)
#include "tst_stepwindows.moc"
