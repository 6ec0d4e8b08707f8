#include "unit1.h"

#include "unit2.h"

TForm1 *Form1 = nullptr;

const TFormClass &TForm1::Class()
{
    static const TFormClass cls = TFormClass::Of<TForm1>(QStringLiteral("TForm1"))
                                      .Member(QStringLiteral("Image1"), &TForm1::Image1)
                                      .Member(QStringLiteral("Button1"), &TForm1::Button1)
                                      .OptionalMember(QStringLiteral("Label1"), &TForm1::Label1)
                                      .Handler(QStringLiteral("Button1Click"), &TForm1::Button1Click);
    return cls;
}

void TForm1::Button1Click(TObject *)
{
    Form2->Show();
    Form1->Hide();
}
