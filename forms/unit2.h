#pragma once
// Step 2: the mail service's sign-up form, with real boxes over the drawn ones.

#include "unit2_controls.h"

// Its controls are the members of TForm2Controls, which the build writes from its layouts.
class TForm2 : public TForm, public TForm2Controls {
    Q_OBJECT
public:
    static const TFormClass &Class();

private:
    void Button1Click(TObject *Sender);
};

extern TForm2 *Form2;
