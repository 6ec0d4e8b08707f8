#include "controls/tedit.h"

#include "controls/control.h"

#include <QApplication>
#include <QProxyStyle>

#include <limits>

namespace {

// The style decides which character masks a password; this one uses the layout's, at once.
// Everything else comes from a fresh copy of the application's style: a proxy left without
// a base takes the desktop's default style (QT_STYLE_OVERRIDE, Windows' own), not the
// program's pinned one.
class PasswordCharStyle : public QProxyStyle {
public:
    PasswordCharStyle(QChar mask, QObject *owner) : QProxyStyle(QApplication::style()->name()), m_mask(mask)
    {
        setParent(owner);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mask.unicode();
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_mask;
};

}  // namespace

TEdit::TEdit(const TControlCommon &common, const Layout &own, QWidget *parent) : QLineEdit(parent)
{
    ApplyCommon(*this, common);
    setMaxLength(std::numeric_limits<int>::max());  // Qt's default cuts text at 32767
    if (own.passwordChar) {
        setStyle(new PasswordCharStyle(*own.passwordChar, this));
        setEchoMode(QLineEdit::Password);
    }
}
