#include "unit3.h"

#include "unit4.h"

TForm3 *Form3 = nullptr;

const TFormClass &TForm3::Class()
{
    static const TFormClass cls = TFormClass::Of<TForm3>(QStringLiteral("TForm3"))
                                      .Member(QStringLiteral("Image1"), &TForm3::Image1)
                                      .Member(QStringLiteral("Image2"), &TForm3::Image2)
                                      .Member(QStringLiteral("Image3"), &TForm3::Image3)
                                      .Member(QStringLiteral("Edit1"), &TForm3::Edit1)
                                      .Member(QStringLiteral("Edit2"), &TForm3::Edit2)
                                      .Member(QStringLiteral("Button1"), &TForm3::Button1)
                                      .Member(QStringLiteral("Memo1"), &TForm3::Memo1)
                                      .Handler(QStringLiteral("Button1Click"), &TForm3::Button1Click);
    return cls;
}

// Nothing is sent: the letter stays in the window and the learner sees it went.
void TForm3::Button1Click(TObject *)
{
    Form4->Show();
    Form3->Hide();
}
