// Everything a form's code needs from the forms layer.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/formref.h"
#include "platform/forms/grid.h"
#include "platform/forms/keys.h"
#include "platform/forms/listcontrols.h"
#include "platform/forms/menu.h"
#include "platform/forms/screen.h"
#include "platform/forms/textbox.h"
