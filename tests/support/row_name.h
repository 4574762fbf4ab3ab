// Names each TEST_P row after its `name` field, so a failing row reads as what it checks.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support
{

struct RowName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row> &row) const
    {
        return row.param.name;
    }
};

} // namespace testing_support
