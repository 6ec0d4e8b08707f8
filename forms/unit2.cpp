#include "unit2.h"

#include "unit3.h"

TForm2 *Form2 = nullptr;

const TFormClass &TForm2::Class()
{
    static const TFormClass cls = TForm2Controls::Bind<TForm2>(TFORM_CLASS(TForm2)).TFORM_HANDLER(TForm2, Button1Click);
    return cls;
}

// Nothing typed is read or checked: the learner goes on whatever the fields hold.
void TForm2::Button1Click(TObject *)
{
    // The next window appears before this one goes, so the screen is not left without a step in
    // between.
    Form3->Show();
    Form2->Hide();
}
