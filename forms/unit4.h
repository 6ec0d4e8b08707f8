#pragma once
// Step 4: the page saying the letter was sent, and the way out.

#include "unit4_controls.h"

// Its controls are the members of TForm4Controls, which the build writes from its layouts.
class TForm4 : public TForm, public TForm4Controls {
    Q_OBJECT
public:
    static const TFormClass &Class();

private:
    void Button1Click(TObject *Sender);
};

extern TForm4 *Form4;
