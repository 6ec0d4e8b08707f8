// The pages the pictures are rendered from report where they draw; both editions lay
// their controls on the same pictures at other offsets, and in each of them every
// control must lie on what it covers without cutting anything else the page draws.
// At the desktop scales 1, 1.25, 1.5, 1.75 and 2 alike: a control covers the device
// pixels its rectangle touches, the page is drawn scaled from its own origin.

#include "testmain.h"

#include "layoutfiles.h"
#include "trainer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

namespace {

// A drawn field may sit this far inside the control that covers it, never further:
// the two editions' controls are a few pixels apart and both must still lie on it.
constexpr int kSnug = 8;

const char *const kEditions[] = {"wide", "compact"};

// A box the page reports, in device pixels at `scale` from the picture's origin.
QRectF BoxOf(const QJsonValue &value, qreal scale)
{
    const QJsonArray box = value.toArray();
    return {box[0].toInt() * scale, box[1].toInt() * scale, box[2].toInt() * scale, box[3].toInt() * scale};
}

QString Describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2) %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Edition {
    QString name;
    TFormLayout layout;
    QHash<QString, QRectF> onPicture;  // each control's device pixels, from the picture's origin
};

}  // namespace

class TestOverlay : public QObject {
    Q_OBJECT
private slots:
    void controlsLieOnThePage_data();
    void controlsLieOnThePage();
};

void TestOverlay::controlsLieOnThePage_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<qreal>("scale");
    for (int form = 1; form <= kStepCount; ++form)
        for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0})
            QTest::addRow("TFORM%d at %gx", form, scale) << form << scale;
}

void TestOverlay::controlsLieOnThePage()
{
    QFETCH(int, form);
    QFETCH(qreal, scale);
    const QString folders[] = {QStringLiteral(MAILTRAINER_WIDE_LAYOUTS), QStringLiteral(MAILTRAINER_COMPACT_LAYOUTS)};
    std::vector<Edition> editions;
    for (int e = 0; e < 2; ++e) {
        const TResult<TFormLayout> layout = LoadLayoutFile(folders[e], form);
        QVERIFY2(layout, qPrintable(layout.Error()));
        Edition edition{QString::fromLatin1(kEditions[e]), *layout, {}};
        // The first control is the page; everything else is placed relative to its origin.
        const TControlLayout &page = edition.layout.controls.front();
        const QPointF origin = QPointF(page.left, page.top) * scale;
        for (const TControlLayout &c : edition.layout.controls)
            edition.onPicture.insert(
                c.name, QRectF(DevicePixels(QRect(c.left, c.top, c.width, c.height), scale)).translated(-origin));
        editions.push_back(std::move(edition));
    }
    const QString picture = editions[0].layout.controls.front().As<TImageLayout>().pictureName;
    QCOMPARE(editions[1].layout.controls.front().As<TImageLayout>().pictureName, picture);

    QFile boxesFile(QStringLiteral(MAILTRAINER_PICTURES "/%1.boxes.json").arg(picture));
    QVERIFY2(boxesFile.open(QIODevice::ReadOnly), qPrintable(boxesFile.fileName()));
    const QJsonObject boxes = QJsonDocument::fromJson(boxesFile.readAll()).object();
    const QJsonObject fields = boxes.value(QLatin1String("overlay")).toObject();
    const QJsonObject hidden = boxes.value(QLatin1String("under")).toObject();
    const QJsonArray drawn = boxes.value(QLatin1String("visible")).toArray();
    QVERIFY2(!drawn.isEmpty(), qPrintable(picture + " reports nothing drawn"));

    // A control's edge may fall inside a device pixel, which the control then covers.
    const qreal snug = kSnug * scale + (scale == qFloor(scale) ? 0 : 1);
    QStringList faults;
    for (const Edition &edition : editions) {
        const auto fault = [&](const QString &what) {
            faults << edition.name + QStringLiteral(": ") + what;
        };
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QRectF field = BoxOf(it.value(), scale), control = edition.onPicture.value(it.key());
            const QMarginsF inset(field.left() - control.left(), field.top() - control.top(),
                                  control.right() - field.right(), control.bottom() - field.bottom());
            if (!edition.onPicture.contains(it.key()))
                fault(it.key() + QStringLiteral(" is marked on the page but not in the layout"));
            else if (!control.contains(field) ||
                     std::max({inset.left(), inset.top(), inset.right(), inset.bottom()}) > snug)
                fault(QStringLiteral("%1 at %2 does not lie on its field at %3")
                          .arg(it.key(), Describe(control), Describe(field)));
        }
        for (auto it = hidden.begin(); it != hidden.end(); ++it)
            for (const QJsonValue &box : it.value().toArray())
                if (!edition.onPicture.value(it.key()).contains(BoxOf(box, scale)))
                    fault(QStringLiteral("%1 at %2 does not hide its element at %3")
                              .arg(it.key(), Describe(edition.onPicture.value(it.key())), Describe(BoxOf(box, scale))));

        // Every native control lies on a marked field, every patch and opaque label hides
        // a marked element; the rest stand where the page draws nothing (checked below).
        const QHash<int, QStringList> onBlankPage = {{2, {"Label8", "Label9", "Edit7", "Button1"}}, {4, {"Button1"}}};
        for (const TControlLayout &c : edition.layout.controls) {
            if (!HidesPicture(c) || onBlankPage.value(form).contains(c.name))
                continue;
            if (c.TakesFocus() && !fields.contains(c.name))
                fault(c.name + QStringLiteral(" lies on no field marked in ") + picture);
            if (!c.TakesFocus() && !hidden.contains(c.name))
                fault(c.name + QStringLiteral(" hides nothing marked in ") + picture);
        }
    }

    // What a control covers in one edition it must cover in the other: anything drawn
    // that meets a control's place in either edition lies inside both places, unless it
    // is a panel the control sits on in both.
    for (const TControlLayout &c : editions[0].layout.controls) {
        if (!HidesPicture(c))
            continue;
        const QRectF wide = editions[0].onPicture.value(c.name), compact = editions[1].onPicture.value(c.name, wide);
        const QRectF both = wide & compact, either = wide | compact;
        for (const QJsonValue &value : drawn) {
            const QJsonObject element = value.toObject();
            const QRectF box = BoxOf(element.value(QLatin1String("box")), scale);
            if (!box.intersects(wide) && !box.intersects(compact))
                continue;
            const bool panel =
                element.value(QLatin1String("kind")).toString() == QLatin1String("box") && box.contains(either);
            if (!both.contains(box) && !panel)
                faults << QStringLiteral("%1 (wide %2, compact %3) cuts %4 at %5")
                              .arg(c.name, Describe(wide), Describe(compact),
                                   element.value(QLatin1String("what")).toString(), Describe(box));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

MAILTRAINER_TEST_MAIN(TestOverlay)
#include "tst_overlay.moc"
