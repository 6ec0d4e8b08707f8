// The floor the trainer's start-up is measured against: the least a Qt Widgets program
// does to put one window of a step's size on screen with one picture of a step's size
// drawn in it, decoded by Qt's own reader. With --second it also has a second such
// window, built once the first is shown, that a click in the first shows in its place:
// the floor for a click that brings up the next step. With --double-size it draws the
// picture's version of twice the size, as on a desktop of scale 2.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 706;

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QImage picture, const QString &title) : m_picture(std::move(picture))
    {
        setWindowTitle(title);
        resize(kClientWidth, kClientHeight);
    }
    void ShowOnClick(PictureWindow *next) { m_next = next; }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (!m_next)
            return;
        m_next->show();
        hide();
    }

private:
    QImage m_picture;
    PictureWindow *m_next = nullptr;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool doubleSize = QApplication::arguments().contains(QStringLiteral("--double-size"));
    QImage picture(doubleSize ? QStringLiteral(":/bare/picture@2x.jpg") : QStringLiteral(":/bare/picture.jpg"));
    if (doubleSize)
        picture.setDevicePixelRatio(2);
    PictureWindow window(picture, QStringLiteral("bare window"));
    window.show();
    std::unique_ptr<PictureWindow> second;
    if (QApplication::arguments().contains(QStringLiteral("--second")))
        QTimer::singleShot(0, [&] {
            second = std::make_unique<PictureWindow>(picture, QStringLiteral("bare window 2"));
            second->ensurePolished();
            window.ShowOnClick(second.get());
        });
    return app.exec();
}
