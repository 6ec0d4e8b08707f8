#pragma once

#include "layout/formclass.h"
#include "layout/layout.h"

#include <QPushButton>

#include <functional>

// A push button that calls its click handler when clicked, or when Space, Enter or
// Return is pressed while it has the focus. The handler gets the button as sender.
class TButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr TControlKind Kind = TControlKind::Button;
    TButton(const TControlLayout &layout, QWidget *parent);

    std::function<void(TObject *sender)> OnClick;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Clicked();
};
