// What a screen reader is told about every window of the edition this test embeds:
// each window is a frame named by its layout's caption; every control it exposes, with
// its role, name, label relations and state; white patches are not exposed at all.

#include "layoutjson.h"
#include "testmain.h"
#include "trainer.h"

#include <QAccessible>

#include <algorithm>

namespace {

// Compared with "compact" below, where that edition alone gets one more expected control in step
// 1.
const QString kEdition = QStringLiteral(MAILTRAINER_EDITION);

// Turns a role into the word the expected tables use, so a mismatch prints readable text.
QString RoleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window:
        return QStringLiteral("window");
    case QAccessible::Graphic:
        return QStringLiteral("graphic");
    case QAccessible::StaticText:
        return QStringLiteral("label");
    case QAccessible::EditableText:
        return QStringLiteral("text");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::PushButton:
        return QStringLiteral("button");
    // A role the tables don't know prints its number in hexadecimal: QAccessible::CheckBox gives
    // "role 2c". That matches no expected line, so the test fails and shows which role turned up.
    default:
        return QStringLiteral("role %1").arg(int(role), 0, 16);
    }
}

QString ObjectName(const QAccessibleInterface *iface)
{
    // A missing interface, or one with no object behind it, becomes "?", so a broken relation
    // still shows up in the compared line instead of crashing the test.
    return iface && iface->object() ? iface->object()->objectName() : QStringLiteral("?");
}

// One line per control, in the words of the table below:
//   Edit4: text "Придумайте пароль", labelled by Label4, focusable, password
QString Describe(QAccessibleInterface *iface)
{
    // Parts are added in a fixed order because windows() compares whole lines as text.
    QStringList parts{RoleName(iface->role()) + QStringLiteral(" \"") + iface->text(QAccessible::Name) +
                      QLatin1Char('"')};
    // Only the presence of a description is noted here; its wording is checked in
    // pagePicturesSayWhatTheyShow().
    if (!iface->text(QAccessible::Description).isEmpty())
        parts << QStringLiteral("described");
    // The flag says what the other object is to this one: Label finds the labels of this control,
    // Labelled the controls this one labels. In step 2, Edit4 yields Label4 in this loop and
    // Label4 yields Edit4 in the next, so the pair is checked from both ends.
    for (const auto &[other, relation] : iface->relations(QAccessible::Label))
        parts << QStringLiteral("labelled by ") + ObjectName(other);
    for (const auto &[other, relation] : iface->relations(QAccessible::Labelled))
        parts << QStringLiteral("labels ") + ObjectName(other);
    const QAccessible::State state = iface->state();
    if (state.focusable)
        parts << QStringLiteral("focusable");
    if (state.focused)
        parts << QStringLiteral("focused");
    if (state.passwordEdit)
        parts << QStringLiteral("password");
    // The object name leads the line, so sorting the lines in windows() sorts them by control.
    return ObjectName(iface) + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

// Steps count from 1 and the list from 0, so step 1 is entry 0. There is no range check, and the
// callers construct a TTrainer first, which creates the windows.
TForm *StepWindow(int step) { return StepForms()[step - 1]; }

}  // namespace

// Each test that touches the windows makes its own TTrainer, so focus or a choice left by one test
// doesn't reach the next.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void windows_data();
    void windows();
    void everyFocusableControlHasAName();
    void pagePicturesSayWhatTheyShow();
    void questionListKeepsItsLabelAfterAChoice();
};

// Each list must be written in the order std::sort gives, by character code: "Button1" before
// "ComboBox1" before "Edit1". A "Label10: " line would go before "Label1: ", because '0' sorts
// before ':'. The whole list is compared, so a control left out here, such as the white patch
// Image2 in step 2, fails the test if it is exposed.
void TestAccessibility::windows_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("controls");  // by name; the first in tab order has the focus

    QStringList step1{
        QStringLiteral("Button1: button \"Завести ящик\", focusable, focused"),
        QStringLiteral("Image1: graphic \"Стартовая страница портала «Кругозор»\", described"),
    };
    // Appending keeps the list sorted, since "Label1" comes after "Image1".
    if (kEdition == QLatin1String("compact"))  // the credit line, a transparent label
        step1 << QStringLiteral("Label1: label \"%1\"").arg(QStringLiteral(MAILTRAINER_CREDIT));
    QTest::newRow("step 1") << 1 << step1;

    // Names are compared character for character, so the three spaces in the caption of Label5 and
    // Edit5 must stay. Label9 has no "labels" part: a relation to any control would fail the row.
    QTest::newRow("step 2")
        << 2
        << QStringList{
               QStringLiteral("Button1: button \"Перейти к использованию почты\", focusable"),
               QStringLiteral("ComboBox1: combo box \"Выберите контрольный вопрос\", labelled by Label6, focusable"),
               QStringLiteral("Edit1: text \"Имя\", labelled by Label1, focusable, focused"),
               QStringLiteral("Edit2: text \"Фамилия\", labelled by Label2, focusable"),
               QStringLiteral("Edit3: text \"Придумайте логин\", labelled by Label3, focusable"),
               QStringLiteral("Edit4: text \"Придумайте пароль\", labelled by Label4, focusable, password"),
               QStringLiteral("Edit5: text \"Повторите   пароль\", labelled by Label5, focusable, password"),
               QStringLiteral("Edit6: text \"Ответ на контрольный вопрос\", labelled by Label7, focusable"),
               QStringLiteral("Edit7: text \"Введите код с картинки\", labelled by Label8, focusable"),
               QStringLiteral("Image1: graphic \"Регистрация почтового ящика на портале «Кругозор»\", described"),
               QStringLiteral("Label1: label \"Имя\", labels Edit1"),
               QStringLiteral("Label2: label \"Фамилия\", labels Edit2"),
               QStringLiteral("Label3: label \"Придумайте логин\", labels Edit3"),
               QStringLiteral("Label4: label \"Придумайте пароль\", labels Edit4"),
               QStringLiteral("Label5: label \"Повторите   пароль\", labels Edit5"),
               QStringLiteral("Label6: label \"Выберите контрольный вопрос\", labels ComboBox1"),
               QStringLiteral("Label7: label \"Ответ на контрольный вопрос\", labels Edit6"),
               QStringLiteral("Label8: label \"Введите код с картинки\", labels Edit7"),
               QStringLiteral("Label9: label \"RtW12U\""),
           };
    // These boxes have names but no "labelled by" part, so the names must be there without any
    // label relation. Memo1 has the same role as a one-line box and is described as "text" too.
    QTest::newRow("step 3") << 3
                            << QStringList{
                                   QStringLiteral("Button1: button \"Отправить\", focusable"),
                                   QStringLiteral("Edit1: text \"Кому\", focusable, focused"),
                                   QStringLiteral("Edit2: text \"Тема\", focusable"),
                                   QStringLiteral(
                                       "Image1: graphic \"Новое письмо в почте портала «Кругозор»\", described"),
                                   QStringLiteral("Memo1: text \"Текст письма\", focusable"),
                               };
    QTest::newRow("step 4") << 4
                            << QStringList{
                                   QStringLiteral("Button1: button \"Выход\", focusable, focused"),
                                   QStringLiteral("Image1: graphic \"Ваше письмо успешно отправлено\", described"),
                               };
}

void TestAccessibility::windows()
{
    QFETCH(int, step);
    QFETCH(QStringList, controls);
    TTrainer trainer;
    TForm *form = StepWindow(step);
    form->Show();
    // Being exposed would not be enough: a widget has the focus only while its window is active,
    // and the tables expect one control "focused".
    QVERIFY(QTest::qWaitForWindowActive(form));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form);
    QVERIFY(window);
    QCOMPARE(RoleName(window->role()), RoleName(QAccessible::Window));
    // The caption comes from the embedded layout, so this check needs no title written per
    // edition.
    QCOMPARE(window->text(QAccessible::Name), StepLayout(step)[QLatin1String("caption")].toString());
    QCOMPARE(window->parent()->role(), QAccessible::Application);

    QStringList shown;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QVERIFY(child);
        // The tree holds together both ways, or a screen reader's walk would lose its place.
        QCOMPARE(window->indexOfChild(child), i);
        QCOMPARE(child->parent(), window);
        shown << Describe(child);
    }
    // The order in which the window lists its children is not part of the check; sorting leaves
    // only which controls there are and how they are described.
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, controls);
}

void TestAccessibility::everyFocusableControlHasAName()
{
    // The windows stay hidden here: names and exposure must not depend on a window having been
    // shown.
    TTrainer trainer;
    for (int step = 1; step <= kStepCount; ++step) {
        const TForm *form = StepWindow(step);
        // Direct children only, so widgets that a control builds inside itself are not asked for
        // names of their own.
        for (QWidget *control : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->focusPolicy() == Qt::NoFocus)
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            // A name made of spaces alone counts as no name.
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("step %1: %2 has no name").arg(step).arg(control->objectName())));
            // indexOfChild() gives -1 for an interface that is not among the window's children, so
            // a control may have a name and still fail here.
            QVERIFY2(QAccessible::queryAccessibleInterface(const_cast<TForm *>(form))->indexOfChild(iface) >= 0,
                     qPrintable(QStringLiteral("step %1: %2 is not exposed").arg(step).arg(control->objectName())));
        }
    }
}

// One plain sentence each, so a screen reader's description is short to listen to.
void TestAccessibility::pagePicturesSayWhatTheyShow()
{
    TTrainer trainer;
    for (int step = 1; step <= kStepCount; ++step) {
        const auto *page = StepWindow(step)->findChild<TImage *>(QStringLiteral("Image1"));
        QVERIFY(page);
        const QString description =
            QAccessible::queryAccessibleInterface(const_cast<TImage *>(page))->text(QAccessible::Description);
        // A single full stop, and that one at the end, stands for one sentence. "One. Two." has
        // two and fails, and so would an abbreviation with a dot in it.
        QVERIFY2(description.endsWith(QLatin1Char('.')) && description.count(QLatin1Char('.')) == 1,
                 qPrintable(QStringLiteral("step %1: %2").arg(step).arg(description)));
    }
    const QString sent = QAccessible::queryAccessibleInterface(Form4->Image1)->text(QAccessible::Description);
    QVERIFY2(sent.contains(QStringLiteral("письмо успешно отправлено")), qPrintable(sent));
}

// On this platform a drop-down list's name becomes the item chosen; its caption must
// still reach the screen reader, as the label it is labelled by.
void TestAccessibility::questionListKeepsItsLabelAfterAChoice()
{
    TTrainer trainer;
    // Indexes count from 0, so this chooses the second question, the one expected as the value
    // below.
    Form2->ComboBox1->setCurrentIndex(1);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(Form2->ComboBox1);
    const auto labels = list->relations(QAccessible::Label);
    // Checked before front(), which needs a list that is not empty; a second label would fail as
    // well.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->text(QAccessible::Name), QStringLiteral("Выберите контрольный вопрос"));
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("Кличка животного"));
}

MAILTRAINER_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
