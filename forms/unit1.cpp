/*
 * Binds the button whose click swaps Form1 for Form2.
 */
#include "unit1.h"

#include "unit2.h"

TForm1 *Form1 = nullptr;

const TFormClass &TForm1::Class()
{
    static const TFormClass cls = TForm1Controls::Bind<TForm1>(TFORM_CLASS(TForm1)).TFORM_HANDLER(TForm1, Button1Click);
    return cls;
}

void TForm1::Button1Click(TObject *)
{
    // Shown before Form1 hides, so a window stays visible.
    Form2->Show();
    Form1->Hide();
}
