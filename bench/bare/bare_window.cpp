// The floor the trainer's start-up is measured against: the least a Qt Widgets program
// does to put one window of a step's size on screen with one picture of a step's size
// drawn in it, decoded by Qt's own reader. With --button CAPTION LEFT,TOP,WIDTH,HEIGHT it
// also shows one push button with that caption, as step 1 does: a program that shows a
// word reads the system's font configuration, which a window drawing no text never does.
// With --second it also has a second such window, built once the first is shown, that a
// click in the first (on its button, when it has one) shows in its place: the floor for
// a click that brings up the next step. With --double-size it draws the picture's version
// of twice the size, as on a desktop of scale 2.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 706;

struct Button {
    QString caption;
    QRect geometry;
};

class PictureWindow : public QWidget {
public:
    PictureWindow(QImage picture, const QString &title, const Button *button) : m_picture(std::move(picture))
    {
        setWindowTitle(title);
        resize(kClientWidth, kClientHeight);
        if (button) {
            auto *push = new QPushButton(button->caption, this);
            push->setGeometry(button->geometry);
            connect(push, &QPushButton::clicked, this, [this] { ShowNext(); });
        }
    }
    void ShowOnClick(PictureWindow *next) { m_next = next; }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }
    void mouseReleaseEvent(QMouseEvent *) override { ShowNext(); }

private:
    void ShowNext()
    {
        if (!m_next)
            return;
        m_next->show();
        hide();
    }

    QImage m_picture;
    PictureWindow *m_next = nullptr;
};

// --button CAPTION LEFT,TOP,WIDTH,HEIGHT, when given.
std::optional<Button> ButtonAsked(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--button"));
    if (at < 0 || at + 2 >= arguments.size())
        return std::nullopt;
    const QStringList sides = arguments[at + 2].split(QLatin1Char(','));
    if (sides.size() != 4)
        return std::nullopt;
    return Button{arguments[at + 1], QRect(sides[0].toInt(), sides[1].toInt(), sides[2].toInt(), sides[3].toInt())};
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool doubleSize = QApplication::arguments().contains(QStringLiteral("--double-size"));
    QImage picture(doubleSize ? QStringLiteral(":/bare/picture@2x.jpg") : QStringLiteral(":/bare/picture.jpg"));
    if (doubleSize)
        picture.setDevicePixelRatio(2);
    const std::optional<Button> button = ButtonAsked(QApplication::arguments());
    const Button *shown = button ? &*button : nullptr;
    PictureWindow window(picture, QStringLiteral("bare window"), shown);
    window.show();
    std::unique_ptr<PictureWindow> second;
    if (QApplication::arguments().contains(QStringLiteral("--second")))
        QTimer::singleShot(0, [&] {
            second = std::make_unique<PictureWindow>(picture, QStringLiteral("bare window 2"), shown);
            second->ensurePolished();
            window.ShowOnClick(second.get());
        });
    return app.exec();
}
