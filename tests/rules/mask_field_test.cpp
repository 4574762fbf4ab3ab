// placeholder
#include "ui/rules/mask_field.h"

#include <gtest/gtest.h>
