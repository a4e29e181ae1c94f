/*
 * Checks that a Russian noun takes the form its number calls for, first alone through agree and
 * then behind the number through countOf.
 */
#include "numbers/numerals.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using gauss::agree;
using gauss::countOf;
using gauss::NounForms;

// The forms in order: for 1, for 2 to 4, for the rest.
constexpr NounForms kSign{"знак", "знака", "знаков"};

TEST(Numerals, FormFollowsTheLastTwoDigits)
{
    struct Case {
        long long n;
        std::string_view form;
    };
    // 111 ends in 11 and takes the third form, while 101 ends in 01 and takes the first. LLONG_MIN
    // ends in 08; it has no positive counterpart in long long, so plainly negating it would
    // overflow.
    const Case cases[] = {
        {0, "знаков"},      {1, "знак"},         {2, "знака"},        {4, "знака"},
        {5, "знаков"},      {10, "знаков"},      {11, "знаков"},      {12, "знаков"},
        {14, "знаков"},     {15, "знаков"},      {20, "знаков"},      {21, "знак"},
        {22, "знака"},      {24, "знака"},       {25, "знаков"},      {101, "знак"},
        {111, "знаков"},    {112, "знаков"},     {1001, "знак"},      {4401, "знак"},
        {1000000, "знаков"}, {-1, "знак"},       {-12, "знаков"},     {-23, "знака"},
        {LLONG_MIN, "знаков"}, {LLONG_MAX, "знаков"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(agree(c.n, kSign), c.form) << c.n;
}

TEST(Numerals, CountPutsTheNumberBeforeTheNoun)
{
    constexpr NounForms unknown{"неизвестной", "неизвестных", "неизвестных"};
    EXPECT_EQ(countOf(1, unknown), "1 неизвестной");
    EXPECT_EQ(countOf(3, unknown), "3 неизвестных");
    EXPECT_EQ(countOf(4401, kSign), "4401 знак");
    EXPECT_EQ(countOf(254, kSign), "254 знака");
}

} // namespace
