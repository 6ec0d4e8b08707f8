// The floor the trainer's start-up is measured against: the least a Qt Widgets program
// does to put one window of a step's size on screen with one picture of a step's size
// drawn in it, decoded by Qt's own reader.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 706;

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(QImage picture) : m_picture(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    QImage m_picture;
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PictureWindow window(QImage(QStringLiteral(":/bare/picture.jpg")));
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(kClientWidth, kClientHeight);
    window.show();
    return app.exec();
}
