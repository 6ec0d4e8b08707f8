#include "unit2.h"

#include "unit3.h"

TForm2 *Form2 = nullptr;

const TFormClass &TForm2::Class()
{
    static const TFormClass cls = TFormClass::Of<TForm2>(QStringLiteral("TForm2"))
                                      .Member(QStringLiteral("Image1"), &TForm2::Image1)
                                      .Member(QStringLiteral("Image2"), &TForm2::Image2)
                                      .Member(QStringLiteral("Image3"), &TForm2::Image3)
                                      .Member(QStringLiteral("Image4"), &TForm2::Image4)
                                      .Member(QStringLiteral("Image5"), &TForm2::Image5)
                                      .Member(QStringLiteral("Label1"), &TForm2::Label1)
                                      .Member(QStringLiteral("Label2"), &TForm2::Label2)
                                      .Member(QStringLiteral("Label3"), &TForm2::Label3)
                                      .Member(QStringLiteral("Label4"), &TForm2::Label4)
                                      .Member(QStringLiteral("Label5"), &TForm2::Label5)
                                      .Member(QStringLiteral("Label6"), &TForm2::Label6)
                                      .Member(QStringLiteral("Label7"), &TForm2::Label7)
                                      .Member(QStringLiteral("Label8"), &TForm2::Label8)
                                      .Member(QStringLiteral("Label9"), &TForm2::Label9)
                                      .Member(QStringLiteral("Edit1"), &TForm2::Edit1)
                                      .Member(QStringLiteral("Edit2"), &TForm2::Edit2)
                                      .Member(QStringLiteral("Edit3"), &TForm2::Edit3)
                                      .Member(QStringLiteral("Edit4"), &TForm2::Edit4)
                                      .Member(QStringLiteral("Edit5"), &TForm2::Edit5)
                                      .Member(QStringLiteral("Edit6"), &TForm2::Edit6)
                                      .Member(QStringLiteral("Edit7"), &TForm2::Edit7)
                                      .Member(QStringLiteral("ComboBox1"), &TForm2::ComboBox1)
                                      .Member(QStringLiteral("Button1"), &TForm2::Button1)
                                      .Handler(QStringLiteral("Button1Click"), &TForm2::Button1Click);
    return cls;
}

// Nothing typed is read or checked: the learner goes on whatever the fields hold.
void TForm2::Button1Click(TObject *)
{
    Form3->Show();
    Form2->Hide();
}
