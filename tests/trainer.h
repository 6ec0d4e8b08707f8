#pragma once
// The program's start-up run inside a test: the step windows built hidden from the
// layouts this test embeds, destroyed again when the trainer goes.

#include "app/tapplication.h"
#include "stepwindows.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

// Counts the paint events each control gets while it lives.
struct TPaintsSeen : QObject {
    QHash<const QObject *, int> counts;
    TPaintsSeen() { qApp->installEventFilter(this); }
    ~TPaintsSeen() override { qApp->removeEventFilter(this); }
    int Of(const QObject *control) const { return counts.value(control); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
};

struct TTrainer {
    TApplication application;

    TTrainer()
    {
        Application->Initialize();
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)
    }
};

// Runs the event loop with `steps` done from inside it; reports whether the program
// ended by itself (a stray loop is stopped after a while and counts as a failure).
inline bool RunEndsByItself(const std::function<void()> &steps)
{
    QTimer::singleShot(0, steps);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
    watchdog.start(10000);
    const int code = Application->Run();
    return code == 0 && Application->Terminated();
}

// What a window shows, pixel for pixel; also saved for a person to look at.
inline QImage GrabWindow(QWidget &window, const QString &name)
{
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = qEnvironmentVariable("GRAB_DIR");
    if (!dir.isEmpty())
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

// Every pixel of `area` in `image` has `colour`.
inline bool IsSolid(const QImage &image, const QRect &area, QRgb colour, QString *where = nullptr)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour) {
                if (where)
                    *where = QStringLiteral("(%1, %2) is #%3")
                                 .arg(x)
                                 .arg(y)
                                 .arg(image.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
                return false;
            }
    return true;
}

// The pixels a label's letters cover: its caption in its font, drawn by Qt's own label
// black on white from the top-left corner; every other pixel is white.
inline QImage InkOf(const TLabel &label)
{
    QLabel plain;
    plain.setTextFormat(Qt::PlainText);
    plain.setText(label.Caption());
    plain.setFont(label.font());
    plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    plain.setContentsMargins(0, 0, 0, 0);
    plain.setAutoFillBackground(true);
    QPalette palette = plain.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    plain.setPalette(palette);
    plain.resize(label.size());
    return plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of `area` not covered by any of the window's native controls, which lie above
// every picture and label.
inline QRegion UncoveredPart(const QWidget &window, const QRect &area)
{
    QRegion region(area);
    for (const QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->focusPolicy() != Qt::NoFocus)
            region -= child->geometry();
    return region;
}

// Every uncovered pixel of a white patch inside the window is white.
inline bool PatchIsWhite(const QImage &shown, const QWidget &window, const TImage &patch, QString *where)
{
    for (const QRect &part : UncoveredPart(window, patch.geometry() & window.rect()))
        if (!IsSolid(shown, part, qRgb(255, 255, 255), where))
            return false;
    return true;
}

// The window shows picture point (x, y) at (x, y) + origin wherever nothing lies above it.
inline bool ShowsPictureAt(const QImage &shown, const QWidget &window, const TImage &image, QString *where,
                           int step = 3)
{
    const QImage &picture = image.Picture()->Image();
    QRegion covered;
    for (const QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != &image && child->isVisible())
            covered += child->geometry();
    const QRect visible = image.geometry() & QRect(QPoint(0, 0), window.size()) & QRect(image.pos(), picture.size());
    for (int y = visible.top(); y <= visible.bottom(); y += step)
        for (int x = visible.left(); x <= visible.right(); x += step) {
            if (covered.contains(QPoint(x, y)))
                continue;
            if (shown.pixel(x, y) != picture.pixel(x - image.x(), y - image.y())) {
                *where = QStringLiteral("window (%1, %2)").arg(x).arg(y);
                return false;
            }
        }
    return true;
}

// One of the offscreen screens a test's screen file names.
inline QScreen *ScreenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// The window shown on `screen`: placed by its rules first, then moved onto that screen,
// whose scale it then takes. Whether it got there is for the caller to check.
inline bool ShowOnScreen(QWidget &window, QScreen *screen, const std::function<void()> &show)
{
    show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    if (window.screen() != screen)
        window.move(screen->geometry().topLeft() + QPoint(20, 20));
    return QTest::qWaitFor([&] { return window.screen() == screen; }) && QTest::qWaitForWindowExposed(&window);
}

// The device pixels a rectangle of layout pixels touches at `scale`, whole pixels
// rounded outwards.
inline QRect DevicePixels(const QRect &layout, qreal scale)
{
    return QRectF(QPointF(layout.topLeft()) * scale, QSizeF(layout.size()) * scale).toAlignedRect();
}

// Where the window shows the page's own pixels, in device pixels at `scale`: inside the
// page control and its picture, and touched by no other control (native controls draw
// as the style likes, labels are ours).
inline QRegion PageShown(const QWidget &window, const TImage &page, qreal scale)
{
    QRegion shown = DevicePixels(
        page.geometry() & QRect(QPoint(0, 0), window.size()) & QRect(page.pos(), page.Picture()->Size()), scale);
    for (const QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != &page)
            shown -= DevicePixels(child->geometry(), scale);
    return shown;
}
