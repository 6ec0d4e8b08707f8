#include "controls/tcombobox.h"

#include "controls/control.h"

#include <QStyledItemDelegate>

namespace {

// Rows of the opened list are exactly the layout's item height.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

}  // namespace

TComboBox::TComboBox(const TControlLayout &layout, QWidget *parent)
    : QComboBox(parent)
{
    ApplyCommon(*this, layout);
    setEditable(false);
    addItems(layout.items);
    setCurrentIndex(-1);
    setMaxVisibleItems(kDropDownCount);
    if (layout.itemHeight > 0)
        setItemDelegate(new FixedRowDelegate(layout.itemHeight, this));
}
