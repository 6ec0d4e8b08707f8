// CreateForm builds every step window, and decodes the main window's pictures, so a
// layout or a picture that fails stops start-up before any window shows. The hidden
// windows are drawn once ahead after the main window; a hidden step keeps its pixels and
// what was typed into it.

#include "boxcloser.h"
#include "testmain.h"
#include "trainer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Counts the windows other than message boxes that are shown while it lives.
struct TWindowsShown : QObject {
    int count = 0;
    TWindowsShown() { qApp->installEventFilter(this); }
    ~TWindowsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TForm *>(watched))
            ++count;
        return false;
    }
};

// The layout with its Image1 showing `picture`.
QByteArray WithBackground(const QByteArray &json, const QString &picture)
{
    QJsonObject root = QJsonDocument::fromJson(json).object();
    QJsonArray controls = root.value(QLatin1String("controls")).toArray();
    for (QJsonValueRef control : controls) {
        QJsonObject object = control.toObject();
        if (object.value(QLatin1String("name")) == QLatin1String("Image1"))
            object.insert(QLatin1String("picture"), picture);
        control = object;
    }
    root.insert(QLatin1String("controls"), controls);
    return QJsonDocument(root).toJson();
}

bool CopyFile(const QString &from, const QString &to, const std::function<void(QByteArray &)> &change = {})
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = source.readAll();
    if (change)
        change(data);
    QFile copy(to);
    return copy.open(QIODevice::WriteOnly) && copy.write(data) == data.size();
}

}  // namespace

class TestCreateForm : public QObject {
    Q_OBJECT
private slots:
    void everyWindowIsBuiltAndTheHiddenOnesDrawnAhead();
    void aFaultStopsStartUpBeforeAnyWindowShows_data();
    void aFaultStopsStartUpBeforeAnyWindowShows();
    void aHiddenStepKeepsItsTextAndItsPixels();
};

void TestCreateForm::everyWindowIsBuiltAndTheHiddenOnesDrawnAhead()
{
    TTrainer trainer;
    // Before Run: every global names its window, built with its members bound.
    QVERIFY(Form1 && Form1->Image1 && Form1->Button1);
    QVERIFY(Form2 && Form2->Edit1 && Form3 && Form3->Memo1 && Form4 && Form4->Button1);

    TPaintsSeen paints;
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Every hidden step is drawn once off screen, so that its first showing finds its
    // faces and glyphs made; it stays hidden, without a native window.
    QTRY_VERIFY(paints.Of(Form2->Label1) > 0 && paints.Of(Form2->Button1) > 0);
    QTRY_VERIFY(paints.Of(Form3->Image1) > 0 && paints.Of(Form4->Image1) > 0);
    for (const TForm *hidden : {static_cast<TForm *>(Form2), static_cast<TForm *>(Form3), static_cast<TForm *>(Form4)})
        QVERIFY(!hidden->isVisible() && !hidden->testAttribute(Qt::WA_WState_Created));
}

void TestCreateForm::aFaultStopsStartUpBeforeAnyWindowShows_data()
{
    QTest::addColumn<int>("step");         // the step whose layout names another picture
    QTest::addColumn<QString>("picture");  // in place of its background
    QTest::addColumn<QString>("cutOff");   // a picture file cut in half
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown picture of a later window")
        << 3 << "PicNowhere" << QString() << "TFORM3: Image1: \"picture\": unknown picture \"PicNowhere\"";
    QTest::newRow("main window's picture that does not decode")
        << 1 << "PicCompose"
        << "PicCompose.jpg"
        << "TFORM1: Image1: \"picture\": PicCompose does not decode: Premature end of JPEG file";
}

void TestCreateForm::aFaultStopsStartUpBeforeAnyWindowShows()
{
    QFETCH(int, step);
    QFETCH(QString, picture);
    QFETCH(QString, cutOff);
    QFETCH(QString, message);
    QTemporaryDir layouts, pictures;
    QVERIFY(layouts.isValid() && pictures.isValid());
    const auto classes = StepClasses();
    for (const TFormClass *cls : classes) {
        const QString name = cls->ResourceName();
        QVERIFY(CopyFile(QStringLiteral(MAILTRAINER_WIDE_LAYOUTS "/%1.json").arg(name), layouts.filePath(name),
                         [&](QByteArray &json) {
                             if (cls == classes[step - 1])
                                 json = WithBackground(json, picture);
                         }));
    }
    const QDir builtIn(QStringLiteral(MAILTRAINER_PICTURES));
    for (const QString &file : builtIn.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.jpg")}, QDir::Files))
        QVERIFY(CopyFile(builtIn.filePath(file), pictures.filePath(file), [&](QByteArray &data) {
            if (file == cutOff)
                data.truncate(data.size() / 2);
        }));

    TBoxCloser closer;
    TWindowsShown windows;
    TPictureStore store(pictures.path());
    std::array<TForm *, kStepCount> built{};
    const int code = RunGuarded([&] {
        TApplication application(layouts.path(), store);
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)
        built = StepForms();
        return Application->Run();
    });
    QCOMPARE(code, 1);
    QCOMPARE(windows.count, 0);
    for (int i = 0; i < kStepCount; ++i)  // built up to the one that failed, then nothing
        QCOMPARE(built[i] != nullptr, i < step - 1);
    QCOMPARE(closer.shown.size(), 1);
    QVERIFY2(closer.shown.first().contains(message), qPrintable(closer.shown.first()));
}

void TestCreateForm::aHiddenStepKeepsItsTextAndItsPixels()
{
    TTrainer trainer;
    const qint64 pixels = Form2->Image1->Picture()->Image().cacheKey();
    Form1->Show();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QTest::keyClicks(Form2->Edit1, QStringLiteral("Anna"));

    Form3->Show();
    Form2->Hide();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QCOMPARE(Form2->Image1->Picture()->Image().cacheKey(), pixels);  // never freed and decoded again

    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->Edit1->text(), QStringLiteral("Anna"));
    const QImage shown = GrabWindow(*Form2, QStringLiteral("createform-step2-again"));
    QString where;
    QVERIFY2(ShowsPictureAt(shown, *Form2, *Form2->Image1, &where), qPrintable(where));
    QVERIFY2(PatchIsWhite(shown, *Form2, *Form2->Image2, &where), qPrintable(where));
    QCOMPARE(Form2->Image1->Picture()->Image().cacheKey(), pixels);
}

MAILTRAINER_TEST_MAIN(TestCreateForm)
#include "tst_createform.moc"
