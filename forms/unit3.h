#pragma once
// Step 3: writing a letter on the mail service's compose page.

#include "window/stepwindow.h"

class TForm3 : public TForm {
    Q_OBJECT
public:
    static const TFormClass &Class();

    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TButton *Button1 = nullptr;
    TMemo *Memo1 = nullptr;

private:
    void Button1Click(TObject *Sender);
};

extern TForm3 *Form3;
