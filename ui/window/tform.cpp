#include "window/tform.h"

#include "window/placement.h"
#include "window/screens.h"

#include <QCloseEvent>
#include <QShowEvent>

TForm::TForm() : QWidget(nullptr) {}

void TForm::Show()
{
    // Placed before it is mapped: moving a mapped window on X11 positions its client area,
    // since the frame's size is not known until the window manager has framed it.
    if (!isVisible())
        PlaceOnScreen();
    show();
    raise();
    activateWindow();
}

void TForm::Hide() { hide(); }

void TForm::Close() { close(); }

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())  // not when the window system merely restores it
        FocusFirstControl();
}

void TForm::PlaceOnScreen()
{
    TPlacementRequest request;
    request.mode = m_layout.position;
    request.client = m_layout.clientSize;
    request.stored = m_layout.storedPos;
    request.isMainForm = m_mainForm == this;
    if (m_mainForm)
        request.mainForm = QRect(m_mainForm->frameGeometry().topLeft(), m_mainForm->size());
    request.screens = CurrentScreens();
    move(PlaceForm(request));
}

void TForm::FocusFirstControl()
{
    if (!m_tabChain.empty())
        m_tabChain.front()->setFocus(Qt::OtherFocusReason);
}

void TForm::closeEvent(QCloseEvent *event)
{
    event->accept();  // a closed step window is only hidden
    emit Closed(this);
}
