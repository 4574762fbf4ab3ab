// placeholder
#include "ui/rules/mask_field.h"
