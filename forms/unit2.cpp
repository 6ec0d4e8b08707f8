/*
 * Registers the sign-up window's controls and click handler under the names its layout uses, so
 * the form builder can connect them. Form2 is the single shared instance, which the previous step
 * shows and this one hides on its way to Form3.
 */
#include "unit2.h"

#include "unit3.h"

TForm2 *Form2 = nullptr;

const TFormClass &TForm2::Class()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold its address. A new control needs both a field in the header and
    // an entry here.
    static const TFormClass cls = TFORM_CLASS(TForm2)
                                      .TFORM_MEMBER(TForm2, Image1)
                                      .TFORM_MEMBER(TForm2, Image2)
                                      .TFORM_MEMBER(TForm2, Image3)
                                      .TFORM_MEMBER(TForm2, Image4)
                                      .TFORM_MEMBER(TForm2, Image5)
                                      .TFORM_MEMBER(TForm2, Label1)
                                      .TFORM_MEMBER(TForm2, Label2)
                                      .TFORM_MEMBER(TForm2, Label3)
                                      .TFORM_MEMBER(TForm2, Label4)
                                      .TFORM_MEMBER(TForm2, Label5)
                                      .TFORM_MEMBER(TForm2, Label6)
                                      .TFORM_MEMBER(TForm2, Label7)
                                      .TFORM_MEMBER(TForm2, Label8)
                                      .TFORM_MEMBER(TForm2, Label9)
                                      .TFORM_MEMBER(TForm2, Edit1)
                                      .TFORM_MEMBER(TForm2, Edit2)
                                      .TFORM_MEMBER(TForm2, Edit3)
                                      .TFORM_MEMBER(TForm2, Edit4)
                                      .TFORM_MEMBER(TForm2, Edit5)
                                      .TFORM_MEMBER(TForm2, Edit6)
                                      .TFORM_MEMBER(TForm2, Edit7)
                                      .TFORM_MEMBER(TForm2, ComboBox1)
                                      .TFORM_MEMBER(TForm2, Button1)
                                      .TFORM_HANDLER(TForm2, Button1Click);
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
