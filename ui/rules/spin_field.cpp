// placeholder
#include "ui/rules/spin_field.h"
