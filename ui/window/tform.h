#pragma once
// A step window. It is built hidden from its layout (formbuilder.h) and then only shown,
// hidden and closed. Each time it is made visible it is placed by its layout's mode,
// comes to the front and gives the focus to its control lowest in tab order. While it is
// shown, a change of the screens under it keeps it reachable by the rule that placed it. A close
// only hides it and says so through Closed; what a close ends is the application's rule.
// Show, Hide and Close are the forms' names for Qt's show, hide and close: both spellings
// go through setVisible, so neither skips what showing and hiding do.
// A hidden window keeps all it has, what was typed into it included, until the program ends.
//
// A window too large for the usable area of its monitor is drawn smaller, at the largest
// factor that makes it fit (window/fitscale.h): every control's place and font, and the
// pictures, scaled alike; so is every window on a desktop scaled below 1. One that fits is
// drawn exactly as laid out.

#include "layout/layout.h"
#include "window/inputguard.h"

#include <QWidget>

#include <vector>

class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();

    void Show() { show(); }
    void Hide() { hide(); }
    void Close() { close(); }
    void setVisible(bool visible) override;

    // Drawn once off screen, so that its first showing finds its pictures decoded and the
    // faces, glyphs and style pixmaps it needs made; the window stays hidden, without a
    // native window.
    void PaintAhead();

    // The frame's top-left corner on the screen, also while the window is hidden.
    QPoint OuterTopLeft() const;

    // What of the mouse and keyboard reaches the controls just after Show (inputguard.h).
    const TInputGuard &InputGuard() const { return m_inputGuard; }

    // Qt's pixels per layout pixel: 1 unless the window is drawn smaller, to fit its screen
    // or for a desktop scaled below 1. Anything added to the window besides its layout's
    // controls is to be placed and sized by it too.
    qreal LayoutScale() const { return m_layoutScale; }

    const TFormLayout &Layout() const { return m_layout; }
    TBorderStyle BorderStyle() const { return m_layout.borderStyle; }
    TPosition PlacementMode() const { return m_layout.position; }

    void SetLayout(TFormLayout layout) { m_layout = std::move(layout); }
    // The focusable controls by rising tab order; the first takes the focus on Show.
    void SetTabChain(std::vector<QWidget *> chain) { m_tabChain = std::move(chain); }
    // The program's main window, which a window placed poMainFormCenter is centred on.
    void SetMainForm(const TForm *mainForm) { m_mainForm = mainForm; }

signals:
    void Closed(TForm *form);
    // The first drawing after Show made the window visible.
    void FirstPainted(TForm *form);
    // The window is now drawn at another LayoutScale: its controls are placed and sized by
    // it, and anything else on the window is to follow. Also while the window is shown.
    void LayoutScaleChanged(qreal scale);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPoint PlacedPosition();
    void FitTo(const QRect &area);
    void ApplyLayoutScale(qreal scale);
    void LimitSize();
    void KeepOnScreen();
    void MoveFrameTo(QPoint position);
    QMargins FrameMargins() const;
    QMargins FrameToKeepInside() const;
    void FocusFirstControl();

    bool m_awaitingFirstPaint = false;
    TFormLayout m_layout;
    std::vector<QWidget *> m_tabChain;
    const TForm *m_mainForm = nullptr;
    bool m_frameUnknown = false;  // placed before the window manager framed it
    QPoint m_placedAt;            // where Show put it
    bool m_placedByQt = false;    // Qt's -geometry put it elsewhere as it was mapped
    qreal m_layoutScale = 1;
    TInputGuard m_inputGuard{*this};
};
