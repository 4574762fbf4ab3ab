// placeholder
#include "ui/rules/spin_field.h"

#include <gtest/gtest.h>
