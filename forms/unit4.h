#pragma once
// Step 4: the page saying the letter was sent, and the way out.

#include "window/stepwindow.h"

class TForm4 : public TForm {
    Q_OBJECT
public:
    static const TFormClass &Class();

    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TButton *Button1 = nullptr;

private:
    void Button1Click(TObject *Sender);
};

extern TForm4 *Form4;
