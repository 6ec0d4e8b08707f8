#pragma once
// Turns a checked layout into the window's controls. The layout is complete and valid
// (layoutloader.h), so building cannot fail: it creates the controls in list order,
// binds them to the form's members and handlers by name, and sets the tab chain.

#include "schema/formclass.h"
#include "layout/layout.h"

class TForm;

void BuildForm(TForm &form, TFormLayout layout, const TFormClass &formClass);
