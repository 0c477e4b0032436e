// Which typed texts hold a number: the cells that refuse anything else keep
// a slip of the keyboard from storing a 0 nobody typed.
#include <gtest/gtest.h>

#include "model/numbers.h"

namespace {

TEST(StartsWithNumber, ANumberMustLeadTheText) {
    const struct {
        const char* text;
        bool number;
        double read;  // what the leading-number rule reads from it
    } cases[] = {
        {"-2", true, -2},         {"  1.5", true, 1.5},  {".5", true, 0.5},     {"5.", true, 5},
        {"+3", true, 3},          {"0", true, 0},        {"-0.00", true, 0},    {"12abc", true, 12},
        {"2,5", true, 2.5},       {"1e3", true, 1000},   {"0e999", true, 0},    {"abc", false, 0},
        {"", false, 0},           {"   ", false, 0},     {"-", false, 0},       {".", false, 0},
        {"+.", false, 0},         {"e5", false, 0},      {"x1", false, 0},      {"1e999", false, 0},
        {"-1e400", false, 0},     {"-2,5", true, -2.5},  {",5", true, 0.5},     {"1,2,3", true, 1.2},
        {"1.5,2", true, 1.5},     {"-2;5", true, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsWithNumber(c.text), c.number) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(c.text), c.read) << '"' << c.text << '"';
    }
}

// A cell takes a number and nothing else: what follows the number would be
// dropped, and "-5x" or "-2;5" store -5 or -2 where the user typed more.
// A comma as the decimal separator is part of the number.
TEST(IsWholeNumber, NothingButBlanksMayFollowTheNumber) {
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"-2,5", true},  {"-2.5", true}, {" -2.5  ", true}, {"1e3", true},   {"5.", true},    {",5", true},
        {"-5x", false},  {"-2;5", false}, {"12.75 kN", false}, {"1,2,3", false}, {"1.5,2", false}, {"2.5.", false},
        {"", false},     {"-", false},   {"abc", false},    {"1e999", false}, {"\t3\t", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWholeNumber(c.text), c.whole) << '"' << c.text << '"';
}

}  // namespace
