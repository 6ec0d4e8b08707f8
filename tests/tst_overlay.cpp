// The pages the pictures are rendered from mark what each control covers; every
// layout must still lie on those places, so an overlay cannot drift off its field.

#include "testmain.h"

#include "layout/layoutloader.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "unit4.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QRect BoxOf(const QJsonValue &value)
{
    const QJsonArray box = value.toArray();
    return {box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt()};
}

}  // namespace

class TestOverlay : public QObject {
    Q_OBJECT
private slots:
    void controlsLieOnTheirFields_data();
    void controlsLieOnTheirFields();
};

void TestOverlay::controlsLieOnTheirFields_data()
{
    QTest::addColumn<int>("form");
    for (int form = 1; form <= 4; ++form)
        QTest::addRow("TFORM%d", form) << form;
}

void TestOverlay::controlsLieOnTheirFields()
{
    QFETCH(int, form);
    const TFormClass *classes[] = {&TForm1::Class(), &TForm2::Class(), &TForm3::Class(), &TForm4::Class()};
    QFile file(QStringLiteral(MAILTRAINER_WIDE_LAYOUTS "/TFORM%1.json").arg(form));
    QVERIFY(file.open(QIODevice::ReadOnly));
    TPictureStore pictures;
    const TResult<TFormLayout> layout =
        LoadFormLayout(QStringLiteral("TFORM%1").arg(form), file.readAll(), *classes[form - 1], pictures);
    QVERIFY2(layout, qPrintable(layout.Error()));

    // The first control is the page; everything else is placed relative to its origin.
    const TControlLayout &page = layout->controls.front();
    QFile boxesFile(QStringLiteral(MAILTRAINER_PICTURES "/%1.boxes.json").arg(page.pictureName));
    QVERIFY2(boxesFile.open(QIODevice::ReadOnly), qPrintable(boxesFile.fileName()));
    const QJsonObject boxes = QJsonDocument::fromJson(boxesFile.readAll()).object();

    QHash<QString, QRect> onPicture;
    for (const TControlLayout &c : layout->controls)
        onPicture.insert(c.name, QRect(c.left - page.left, c.top - page.top, c.width, c.height));

    const QJsonObject exact = boxes.value(QLatin1String("overlay")).toObject();
    for (auto it = exact.begin(); it != exact.end(); ++it) {
        QVERIFY2(onPicture.contains(it.key()), qPrintable(it.key() + " is marked on the page but not in the layout"));
        QCOMPARE(onPicture.value(it.key()), BoxOf(it.value()));
    }
    const QJsonObject under = boxes.value(QLatin1String("under")).toObject();
    for (auto it = under.begin(); it != under.end(); ++it) {
        QVERIFY2(onPicture.contains(it.key()), qPrintable(it.key() + " is marked on the page but not in the layout"));
        for (const QJsonValue &box : it.value().toArray())
            QVERIFY2(onPicture.value(it.key()).contains(BoxOf(box)),
                     qPrintable(QStringLiteral("%1 does not cover its element at %2,%3 %4x%5")
                                    .arg(it.key()).arg(BoxOf(box).x()).arg(BoxOf(box).y())
                                    .arg(BoxOf(box).width()).arg(BoxOf(box).height())));
    }
    // Every native control lies on a marked field, every patch and opaque label hides a
    // marked element, except the controls that stand on the blank part of a page.
    const QHash<int, QStringList> onBlankPage = {{2, {"Label8", "Label9", "Edit7", "Button1"}}, {4, {"Button1"}}};
    for (const TControlLayout &c : layout->controls) {
        if (&c == &page || onBlankPage.value(form).contains(c.name))
            continue;
        const bool hides = c.kind == TControlKind::Image || (c.kind == TControlKind::Label && !c.transparent);
        if (c.IsWindowed() && !exact.contains(c.name))
            QFAIL(qPrintable(c.name + " lies on no field marked in " + page.pictureName));
        if (hides && !under.contains(c.name))
            QFAIL(qPrintable(c.name + " hides nothing marked in " + page.pictureName));
    }
}

MAILTRAINER_TEST_MAIN(TestOverlay)
#include "tst_overlay.moc"
