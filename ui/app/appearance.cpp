#include "app/appearance.h"

#include "controls/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QStyleFactory>
#include <QTranslator>

namespace {

struct RoleColour {
    QPalette::ColorRole role;
    QRgb active;  // active and inactive windows alike
    QRgb disabled;
};

// A light desktop's colours: grey window face, white boxes, black text, blue selection.
constexpr RoleColour kLight[] = {
    {QPalette::Window, 0xf0f0f0, 0xf0f0f0},      {QPalette::WindowText, 0x000000, 0x787878},
    {QPalette::Base, 0xffffff, 0xf0f0f0},        {QPalette::AlternateBase, 0xf7f7f7, 0xf7f7f7},
    {QPalette::Text, 0x000000, 0x787878},        {QPalette::PlaceholderText, 0x787878, 0x787878},
    {QPalette::Button, 0xf0f0f0, 0xf0f0f0},      {QPalette::ButtonText, 0x000000, 0x787878},
    {QPalette::BrightText, 0xffffff, 0xffffff},  {QPalette::Light, 0xffffff, 0xffffff},
    {QPalette::Midlight, 0xe3e3e3, 0xf7f7f7},    {QPalette::Mid, 0xa0a0a0, 0xa0a0a0},
    {QPalette::Dark, 0xa0a0a0, 0xa0a0a0},        {QPalette::Shadow, 0x696969, 0x000000},
    {QPalette::Highlight, 0x0078d7, 0xf0f0f0},   {QPalette::HighlightedText, 0xffffff, 0x787878},
    {QPalette::Link, 0x0000ff, 0x0000ff},        {QPalette::LinkVisited, 0xff00ff, 0xff00ff},
    {QPalette::ToolTipBase, 0xffffdc, 0xffffdc}, {QPalette::ToolTipText, 0x000000, 0x000000},
};

// The widget classes a platform theme gives palettes of their own (QPlatformTheme::Palette);
// each would keep the theme's colours over the application palette.
const char *const kThemedClasses[] = {
    "QToolButton",      "QAbstractButton", "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",         "QLabel",    "QGroupBox",    "QMenu",       "QMenuBar",
    "QTextEdit",        "QTextControl",    "QLineEdit", "QComboBox"};

void PinPalette()
{
    const QPalette light = LightPalette();
    QApplication::setPalette(light);
    for (const char *className : kThemedClasses)
        QApplication::setPalette(light, className);
}

// A desktop switched to another theme while the program runs hands Qt the theme's
// palettes again; each window hears of it.
class ThemeChangeWatch : public QObject {
public:
    ThemeChangeWatch() : QObject(qApp) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ThemeChange && watched->isWindowType())
            PinPalette();
        return false;
    }
};

}  // namespace

QPalette LightPalette()
{
    QPalette palette;
    for (const RoleColour &c : kLight) {
        palette.setColor(QPalette::Active, c.role, QColor(c.active));
        palette.setColor(QPalette::Inactive, c.role, QColor(c.active));
        palette.setColor(QPalette::Disabled, c.role, QColor(c.disabled));
    }
    return palette;
}

void ApplyAppearance(const QString &style)
{
    if (style.isEmpty())
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    PinPalette();
    static QPointer<ThemeChangeWatch> watch;  // one per application object
    if (!watch) {
        watch = new ThemeChangeWatch;
        qApp->installEventFilter(watch);
    }
}

void PinApplicationFont()
{
    QFont standard = QApplication::font();
    standard.setFamilies({EmbeddedSansFamily()});
    QApplication::setFont(standard);
}

bool InstallRussianTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/translations/qtbase_ru.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
