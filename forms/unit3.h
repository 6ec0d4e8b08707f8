#pragma once
// Step 3: writing a letter on the mail service's compose page.

#include "unit3_controls.h"

// Its controls are the members of TForm3Controls, which the build writes from its layouts.
class TForm3 : public TForm, public TForm3Controls {
    Q_OBJECT
public:
    static const TFormClass &Class();

private:
    void Button1Click(TObject *Sender);
};

extern TForm3 *Form3;
