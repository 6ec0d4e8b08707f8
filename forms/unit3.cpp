#include "unit3.h"

#include "unit4.h"

TForm3 *Form3 = nullptr;

const TFormClass &TForm3::Class()
{
    static const TFormClass cls = TForm3Controls::Bind<TForm3>(TFORM_CLASS(TForm3)).TFORM_HANDLER(TForm3, Button1Click);
    return cls;
}

// Nothing is sent: the letter stays in the window and the learner sees it went.
void TForm3::Button1Click(TObject *)
{
    // Hiding rather than closing keeps Form3 and its typed text alive; showing Form4 first leaves
    // no gap between the two windows.
    Form4->Show();
    Form3->Hide();
}
