// Chief header of the calculation core (work in progress).
#pragma once

#include "core/input_view.h"
#include "core/options.h"
#include "core/result_writer.h"
