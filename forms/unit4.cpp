/*
 * Describes the last window to the form builder; its button closes the window instead of showing
 * another.
 */
#include "unit4.h"

TForm4 *Form4 = nullptr;

const TFormClass &TForm4::Class()
{
    // One shared description, made on the first call and never rebuilt.
    static const TFormClass cls = TFORM_CLASS(TForm4)
                                      .TFORM_MEMBER(TForm4, Image1)
                                      .TFORM_MEMBER(TForm4, Image2)
                                      .TFORM_MEMBER(TForm4, Image3)
                                      .TFORM_MEMBER(TForm4, Button1)
                                      .TFORM_HANDLER(TForm4, Button1Click);
    return cls;
}

// Closing the last visible window ends the program.
void TForm4::Button1Click(TObject *) { Form4->Close(); }
