// The program's own look and language, whatever the desktop: a dark theme's palettes
// and another style change nothing a learner sees, Qt's menus and buttons speak Russian,
// and a start-up that fails says in Russian what failed.

#include "boxcloser.h"
#include "testmain.h"
#include "trainer.h"

#include "app/appearance.h"

#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <memory>

namespace {

// What a dark desktop theme hands Qt: a dark palette for the application and for the
// widget classes a theme colours one by one.
QPalette DarkPalette()
{
    QPalette dark(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0xaa, 0x33, 0x00));
    return dark;
}

void ImposeDarkDesktop()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(DarkPalette());
    for (const char *className : {"QLineEdit", "QComboBox", "QAbstractButton", "QLabel", "QTextEdit"})
        QApplication::setPalette(DarkPalette(), className);
}

// Step 2 with text typed and partly selected, so every colour role a learner meets is
// on the grab: window face, boxes, text, selection, the list box and the button.
QImage Step2AsALearnerSeesIt(const QString &name)
{
    TTrainer trainer;
    Form2->Show();
    if (!QTest::qWaitForWindowExposed(Form2))
        qFatal("step 2 never showed");
    Form2->Edit1->setText(QStringLiteral("Мария"));
    Form2->Edit1->setSelection(0, 3);
    Form2->Edit4->setText(QStringLiteral("секрет"));
    return GrabWindow(*Form2, name);
}

// The visible text of a menu entry: no accelerator mark, no shortcut.
QString EntryText(const QAction *action)
{
    return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

bool IsRussian(const QString &text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return text.contains(cyrillic) && !text.contains(latin);
}

}  // namespace

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir().mkpath(qEnvironmentVariable("GRAB_DIR")); }
    void cleanup() { SetUpApplication(); }
    void darkDesktopChangesNothing();
    void themeChangedWhileRunningChangesNothing();
    void styleIsFusion();
    void contextMenusAreRussian();
    void messageBoxButtonsAreRussian();
    void failedStartSaysWhatFailedInRussian();
};

void TestAppearance::darkDesktopChangesNothing()
{
    const QImage light = Step2AsALearnerSeesIt(QStringLiteral("appearance-light"));
    ImposeDarkDesktop();
    SetUpApplication();  // what start-up does after Qt took the desktop's theme
    const QImage dark = Step2AsALearnerSeesIt(QStringLiteral("appearance-dark-desktop"));
    QCOMPARE(dark, light);
}

void TestAppearance::themeChangedWhileRunningChangesNothing()
{
    const QImage before = Step2AsALearnerSeesIt(QStringLiteral("appearance-before-theme-change"));
    TTrainer trainer;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QApplication::setPalette(DarkPalette());
    QApplication::setPalette(DarkPalette(), "QLineEdit");
    QEvent themeChange(QEvent::ThemeChange);
    QApplication::sendEvent(Form2->windowHandle(), &themeChange);
    Form2->Edit1->setText(QStringLiteral("Мария"));
    Form2->Edit1->setSelection(0, 3);
    Form2->Edit4->setText(QStringLiteral("секрет"));
    QCOMPARE(GrabWindow(*Form2, QStringLiteral("appearance-after-theme-change")), before);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::Window})
        QCOMPARE(Form2->Edit1->palette().color(role), LightPalette().color(role));
}

void TestAppearance::styleIsFusion()
{
    ImposeDarkDesktop();
    SetUpApplication();
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    // A style named on the command line is the learner's choice and stays.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    ApplyAppearance(QStringLiteral("windows"));
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
}

void TestAppearance::contextMenusAreRussian()
{
    TTrainer trainer;
    Form3->Edit1->setText(QStringLiteral("текст"));
    Form3->Memo1->setPlainText(QStringLiteral("текст"));
    const std::unique_ptr<QMenu> menus[] = {std::unique_ptr<QMenu>(Form3->Edit1->createStandardContextMenu()),
                                            std::unique_ptr<QMenu>(Form3->Memo1->createStandardContextMenu())};
    for (const auto &menu : menus) {
        int entries = 0;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++entries;
            QVERIFY2(IsRussian(EntryText(action)), qPrintable(action->text()));
        }
        QVERIFY(entries >= 6);  // undo, redo, cut, copy, paste, delete, select all
    }
}

void TestAppearance::messageBoxButtonsAreRussian()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No |
                           QMessageBox::Close);
    for (QAbstractButton *button : box.buttons()) {
        const QString text = button->text().remove(QLatin1Char('&'));
        if (text != QLatin1String("OK"))  // the Russian translation keeps it as it is
            QVERIFY2(IsRussian(text), qPrintable(button->text()));
    }
}

void TestAppearance::failedStartSaysWhatFailedInRussian()
{
    TBoxCloser closer;
    const QTemporaryDir empty;  // a program whose layouts are missing
    TApplication application(empty.path());
    Application->CreateForm(Form1);
    QVERIFY(!Form1);
    QCOMPARE(closer.shown.size(), 1);
    const QString &shown = closer.shown[0];
    QVERIFY2(shown.startsWith(QStringLiteral("Программа не может запуститься.")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Не удалось построить окно TForm1")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("TFORM1: the layout cannot be read")),
             qPrintable(shown));  // for whoever helps
}

MAILTRAINER_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
