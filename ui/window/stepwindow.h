#pragma once
// Everything a step window's unit needs from the toolkit.

#include "controls/tbutton.h"
#include "controls/tcombobox.h"
#include "controls/tedit.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/tmemo.h"
#include "schema/formclass.h"
#include "window/tform.h"
