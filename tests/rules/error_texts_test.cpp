// The error box's caption from the program file's name, and its text's closing point.
#include "rules/error_texts.h"
#include "runtime/errors.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct TitleRow {
    std::string name;
    std::string path;
    std::string title;
};

class ApplicationTitle : public ::testing::TestWithParam<TitleRow>
{
};

TEST_P(ApplicationTitle, is_the_file_name_cut_at_its_first_point)
{
    EXPECT_EQ(rules::applicationTitleFor(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Caption, ApplicationTitle,
    ::testing::Values(
        TitleRow{"cut_at_the_first_point", "/usr/bin/Gemwright.bin.x", "Gemwright"},
        TitleRow{"upper_case_after_the_first_character", "/opt/GEMWRIGHT.EXE", "Gemwright"},
        TitleRow{"first_character_kept_in_lower_case", "/usr/bin/gemwright", "gemwright"},
        TitleRow{"point_in_a_folder_name_does_not_count", "/home/user/my.apps/QorGemwright",
                 "Qorgemwright"},
        TitleRow{"no_folder", "Gemwright", "Gemwright"}, TitleRow{"empty", "", ""},
        TitleRow{"only_an_extension", "/opt/.EXE", ""},
        TitleRow{"latin_capitals_after_the_first", "/opt/\xc3\x84RGER.EXE", "\xc3\x84rger"},
        TitleRow{"a_first_character_of_two_bytes_is_kept_whole", "\xc3\x96L", "\xc3\x96l"},
        TitleRow{"the_times_sign_has_no_small_letter",
                 "A\xc3\x97"
                 "B",
                 "A\xc3\x97"
                 "b"}),
    testing_support::RowName());

struct TextRow {
    std::string name;
    std::string message;
    std::string text;
};

class ErrorText : public ::testing::TestWithParam<TextRow>
{
};

TEST_P(ErrorText, closes_with_a_point_after_characters_above_it)
{
    EXPECT_EQ(rules::errorBoxText(runtime::Exception(GetParam().message)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Text, ErrorText,
    ::testing::Values(TextRow{"letter", "Gleitkommaüberlauf", "Gleitkommaüberlauf."},
                      TextRow{"quote_of_the_conversion_error",
                              "'5 .0' ist kein gültiger Gleitkommawert",
                              "'5 .0' ist kein gültiger Gleitkommawert."},
                      TextRow{"point_kept", "Fertig.", "Fertig."},
                      TextRow{"character_below_the_point_kept", "Fertig!", "Fertig!"},
                      TextRow{"non_ascii_last_character", "Ende \xc3\xa4", "Ende \xc3\xa4."},
                      TextRow{"empty", "", ""}),
    testing_support::RowName());

} // namespace
