#include "unit4.h"

TForm4 *Form4 = nullptr;

const TFormClass &TForm4::Class()
{
    static const TFormClass cls = TFormClass::Of<TForm4>(QStringLiteral("TForm4"))
                                      .Member(QStringLiteral("Image1"), &TForm4::Image1)
                                      .Member(QStringLiteral("Image2"), &TForm4::Image2)
                                      .Member(QStringLiteral("Image3"), &TForm4::Image3)
                                      .Member(QStringLiteral("Button1"), &TForm4::Button1)
                                      .Handler(QStringLiteral("Button1Click"), &TForm4::Button1Click);
    return cls;
}

// Closing the last visible window ends the program.
void TForm4::Button1Click(TObject *)
{
    Form4->Close();
}
