/*
 * Builds a drop-down list from its layout and replaces the row delegate when the window is drawn
 * at another scale, so the opened rows keep the layout's height in proportion.
 */
#include "controls/tcombobox.h"

#include "controls/control.h"

#include <QStyledItemDelegate>

#include <algorithm>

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

TComboBox::TComboBox(const TControlCommon &common, const Layout &own, QWidget *parent) : QComboBox(parent)
{
    ApplyCommon(*this, common);
    setEditable(false);
    addItems(own.items);
    // Adding items to an empty box selects the first one; this blanks it again.
    setCurrentIndex(-1);
    setMaxVisibleItems(kDropDownCount);
    m_itemHeight = own.itemHeight;
    if (own.itemHeight > 0)
        setItemDelegate(new FixedRowDelegate(own.itemHeight, this));
}

void TComboBox::SetScale(qreal scale)
{
    if (m_itemHeight <= 0)
        return;
    QAbstractItemDelegate *const old = itemDelegate();  // the box does not own it
    // Worked from the layout's height, not the last scaled one, so repeated calls pile up no
    // rounding: 15 at 0.5 gives 8.
    setItemDelegate(new FixedRowDelegate(std::max(1, qRound(m_itemHeight * scale)), this));
    delete old;
}
