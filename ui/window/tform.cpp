#include "window/tform.h"

#include "controls/fonts.h"
#include "controls/tcombobox.h"
#include "controls/timage.h"
#include "window/fitscale.h"
#include "window/placement.h"
#include "window/screens.h"
#include "window/x11frame.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QImage>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

TForm::TForm() : QWidget(nullptr)
{
    WhenScreensChange(this, [this] { KeepOnScreen(); });
}

void TForm::PaintAhead()
{
    // A strip at a time: a whole window's worth of pixels would add megabytes to the
    // peak, for pixels that are thrown away. Every control is drawn as it will be.
    // At the window's scale, so that the pictures drawn are those its showing draws.
    constexpr int kStripRows = 32;
    const qreal ratio = devicePixelRatioF();
    QImage strip(QSize(width(), kStripRows) * ratio, QImage::Format_RGB32);
    if (strip.isNull())
        return;
    strip.setDevicePixelRatio(ratio);
    for (int top = 0; top < height(); top += kStripRows)
        render(&strip, QPoint(), QRegion(0, top, width(), kStripRows));
}

void TForm::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    if (visible) {
        // Placed before it is mapped: moving a mapped window on X11 positions its client
        // area, since the frame's size is not known until the window manager has framed it.
        if (!wasVisible) {
            m_frameUnknown = FrameMargins().isNull();
            m_placedAt = PlacedPosition();
            move(m_placedAt);
            // After the move: a window created before it would take the point for its client area.
            if (m_layout.borderStyle == TBorderStyle::bsToolWindow)
                DeclareToolWindowType(*this);
            m_awaitingFirstPaint = true;
            m_inputGuard.Shown();
        }
        QWidget::setVisible(true);
        // Qt's -geometry and -qwindowgeometry put the first window shown where they say as
        // it is mapped, which must still leave it reachable, frame included once known.
        if (!wasVisible && windowHandle() && windowHandle()->framePosition() != m_placedAt) {
            m_placedByQt = true;
            KeepOnScreen();
        }
        raise();
        activateWindow();
        return;
    }
    QWidget::setVisible(false);
}

QPoint TForm::OuterTopLeft() const { return frameGeometry().topLeft(); }

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_inputGuard.Watch();
    if (!event->spontaneous())  // not when the window system merely restores it
        FocusFirstControl();
}

bool TForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A window placed before its first frame existed may reach past the screen by the
    // frame's width; it is placed again with the frame once it is active, when the window
    // manager has framed it. Earlier moves report passing states of the reparenting.
    if (m_frameUnknown && event->type() == QEvent::WindowActivate && !FrameMargins().isNull()) {
        m_frameUnknown = false;
        const QPoint position = PlacedPosition();
        if (position != m_placedAt)
            MoveFrameTo(position);
        else if (std::exchange(m_placedByQt, false))
            KeepOnScreen();
    }
    return handled;
}

void TForm::KeepOnScreen()
{
    const QWindow *window = windowHandle();
    if (!isVisible() || !window || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QPoint corner = window->framePosition();
    const TScreenInfo screens = CurrentScreens();
    FitTo(ReachableArea(corner, screens));
    const QPoint kept = KeepReachable(corner, size(), FrameToKeepInside(), screens);
    if (kept != corner)
        MoveFrameTo(kept);
}

void TForm::MoveFrameTo(QPoint position)
{
    // Through the native window, which reads the frame's extents from the window system
    // when asked. The widget keeps its own copy, taken at the window's last move or resize:
    // one taken while the window manager was still framing the window says there is no
    // frame, and a move by it would put the client area where the frame belongs.
    windowHandle()->setFramePosition(position);
}

QMargins TForm::FrameToKeepInside() const
{
    // At a fractional scale Qt rounds the frame and the window's place to its own pixels,
    // each by up to half a pixel: a pixel more each side keeps the whole frame inside.
    QMargins frame = FrameMargins();
    const qreal ratio = devicePixelRatioF();
    if (!frame.isNull() && ratio != std::floor(ratio))
        frame += QMargins(1, 1, 1, 1);
    return frame;
}

QMargins TForm::FrameMargins() const
{
    // As the window system reports it (_NET_FRAME_EXTENTS on X11); none before the first show.
    const QWindow *window = windowHandle();
    return window && window->isVisible() ? window->frameMargins() : QMargins();
}

void TForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (std::exchange(m_awaitingFirstPaint, false))
        emit FirstPainted(this);
}

QPoint TForm::PlacedPosition()
{
    TPlacementRequest request;
    request.mode = m_layout.position;
    request.client = m_layout.clientSize;
    request.stored = m_layout.storedPos;
    request.isMainForm = m_mainForm == this;
    if (m_mainForm)
        request.mainForm = QRect(m_mainForm->OuterTopLeft(), m_mainForm->size());
    request.frame = FrameToKeepInside();
    request.screens = CurrentScreens();
    FitTo(PlacementArea(request));
    request.client = size();
    return PlaceForm(request);
}

void TForm::FitTo(const QRect &area)
{
    ApplyLayoutScale(std::min(DesktopScaleBelowOne(), FitScale(m_layout.clientSize, FrameToKeepInside(), area.size())));
    LimitSize();
}

void TForm::ApplyLayoutScale(qreal scale)
{
    if (scale == m_layoutScale)
        return;
    m_layoutScale = scale;
    const QSize client = ScaledSize(m_layout.clientSize, scale);
    if (m_layout.borderStyle == TBorderStyle::bsSizeable)
        resize(client);
    else
        setFixedSize(client);
    setFont(ScaledFont(m_layout.font ? ToQFont(*m_layout.font) : QApplication::font(), scale));
    for (const TControlLayout &c : m_layout.controls) {
        QWidget *control = findChild<QWidget *>(c.name, Qt::FindDirectChildrenOnly);
        if (!control)
            continue;
        const QRect laid(c.left, c.top, c.width, c.height);
        const QRect scaled = ScaledRect(laid, scale);
        control->setGeometry(scaled);
        if (c.font)
            control->setFont(ScaledFont(ToQFont(*c.font), scale));
        if (auto *box = qobject_cast<TComboBox *>(control))
            box->SetScale(scale);
        if (auto *image = qobject_cast<TImage *>(control))
            image->SetScale(scale, QPointF(laid.topLeft()) * scale - QPointF(scaled.topLeft()));
    }
    emit LayoutScaleChanged(scale);
}

void TForm::LimitSize()
{
    if (m_layout.borderStyle != TBorderStyle::bsSizeable)
        return;
    std::vector<QRect> whole, part;
    for (const QWidget *control : m_tabChain)
        (qobject_cast<const QAbstractButton *>(control) ? whole : part).push_back(control->geometry());
    setMinimumSize(SmallestReachable(whole, part));
    const QRect desktop = CurrentScreens().desktop;
    setMaximumSize(desktop.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : desktop.size());
}

void TForm::FocusFirstControl()
{
    // Drawn as a focus the keyboard moved: Fusion shows the focus frame only in a window
    // where that has happened, and a keyboard learner must see what Space will press
    // before pressing anything.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (!m_tabChain.empty())
        m_tabChain.front()->setFocus(Qt::OtherFocusReason);
}

void TForm::closeEvent(QCloseEvent *event)
{
    event->accept();  // a closed step window is only hidden
    emit Closed(this);
}
