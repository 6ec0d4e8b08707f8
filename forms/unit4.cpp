#include "unit4.h"

TForm4 *Form4 = nullptr;

const TFormClass &TForm4::Class()
{
    static const TFormClass cls = TForm4Controls::Bind<TForm4>(TFORM_CLASS(TForm4)).TFORM_HANDLER(TForm4, Button1Click);
    return cls;
}

// Closing the last visible window ends the program.
void TForm4::Button1Click(TObject *) { Form4->Close(); }
