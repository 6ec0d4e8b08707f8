#pragma once
// Step 1, the main window: the portal's start page with a button on its
// create-a-mailbox link.

#include "unit1_controls.h"

// Its controls are the members of TForm1Controls, which the build writes from its layouts.
class TForm1 : public TForm, public TForm1Controls {
    Q_OBJECT
public:
    static const TFormClass &Class();

private:
    void Button1Click(TObject *Sender);
};

extern TForm1 *Form1;
