#pragma once
// A step window. It is built hidden from its layout (formbuilder.h) and then only shown,
// hidden and closed. Each time Show makes it visible it is placed by its layout's mode,
// comes to the front and gives the focus to its control lowest in tab order. Closing
// the main window ends the program, and so does a close that leaves no window visible.

#include "layout/formclass.h"
#include "layout/layout.h"

#include <QWidget>

#include <vector>

class TForm : public QWidget {
    Q_OBJECT
public:
    TForm();

    void Show();
    void Hide();
    void Close();

    const TFormLayout &Layout() const { return m_layout; }
    TBorderStyle BorderStyle() const { return m_layout.borderStyle; }
    TPosition Position() const { return m_layout.position; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend void BuildForm(TForm &form, TFormLayout layout, const TFormClass &formClass);
    void PlaceOnScreen();
    void FocusFirstControl();

    TFormLayout m_layout;
    std::vector<QWidget *> m_tabChain;  // focusable controls by rising tab order
};
