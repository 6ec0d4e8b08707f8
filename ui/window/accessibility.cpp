#include "window/accessibility.h"

#include "controls/timage.h"
#include "window/tform.h"

#include <QAccessibleWidget>

namespace {

bool IsExposed(const QObject *child)
{
    const auto *widget = qobject_cast<const QWidget *>(child);
    // Nor what is only drawn over the controls and lets every click through to them.
    if (!widget || widget->isWindow() || widget->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    const auto *image = qobject_cast<const TImage *>(widget);
    return !image || !image->IsDecoration();
}

// Qt shows a plain widget as an anonymous "filler"; a step window is what the learner
// switches to, so it is a frame, and Qt's window title is its name.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm *form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Exposed().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList children = Exposed();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(Exposed().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QWidgetList Exposed() const
    {
        QWidgetList exposed;
        for (QObject *child : widget()->children())
            if (IsExposed(child))
                exposed << static_cast<QWidget *>(child);
        return exposed;
    }
};

QAccessibleInterface *CreateInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("TForm"))
        return new TFormAccessible(static_cast<TForm *>(object));
    // Name and description are the widget's own, from the layout.
    if (className == QLatin1String("TImage"))
        return new QAccessibleWidget(static_cast<TImage *>(object), QAccessible::Graphic);
    return nullptr;
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(CreateInterface); }
