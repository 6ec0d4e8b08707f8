#pragma once
// Step 1, the main window: the portal's start page with a button on its
// create-a-mailbox link.

#include "window/stepwindow.h"

class TForm1 : public TForm {
    Q_OBJECT
public:
    static const TFormClass &Class();

    TImage *Image1 = nullptr;
    TButton *Button1 = nullptr;
    TLabel *Label1 = nullptr;  // the author credit line, in the editions that carry one

private:
    void Button1Click(TObject *Sender);
};

extern TForm1 *Form1;
