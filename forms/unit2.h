/*
 * Declares the sign-up window as plain control pointers beside the class description that names
 * them. They start null and are meaningful only once the window has been built.
 */
#pragma once
// Step 2: the mail service's sign-up form, with real boxes over the drawn ones.

#include "window/stepwindow.h"

class TForm2 : public TForm {
    Q_OBJECT
public:
    static const TFormClass &Class();

    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image4 = nullptr;
    TImage *Image5 = nullptr;
    // Labels and boxes share numbers only up to 5: Label6 belongs to ComboBox1, so Label7 and
    // Label8 go with Edit6 and Edit7.
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label8 = nullptr;
    TLabel *Label9 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TEdit *Edit3 = nullptr;
    TEdit *Edit4 = nullptr;
    TEdit *Edit5 = nullptr;
    TEdit *Edit6 = nullptr;
    TEdit *Edit7 = nullptr;
    TComboBox *ComboBox1 = nullptr;
    TButton *Button1 = nullptr;

private:
    void Button1Click(TObject *Sender);
};

extern TForm2 *Form2;
