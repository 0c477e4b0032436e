#include <gtest/gtest.h>

#include <clocale>

#include "model/binio.h"
#include "model/format.h"

TEST(FormatNumber, PatternsOfTheGridsAndReports) {
    struct Case {
        double v;
        const char* pattern;
        const char* expect;
    } cases[] = {
        {2.666667, "####0.00", "2.67"},
        {0.125, "####0.00", "0.13"},        // half away from zero
        {-0.125, "####0.00", "-0.13"},
        {-0.001, "####0.00", "0.00"},       // no minus on a zero result
        {123456.78, "####0.00", "123456.78"},
        {-12.34, "#####0.0", "-12.3"},
        {5.0, "###0.00m", "5.00m"},
        {-3.456, "###0.00m", "-3.46m"},
        {0.5, "0.000", "0.500"},
        {0.5, "#.##", ".5"},
        {1234567, "#,##0", "1,234,567"},
        {3, "0;(0);zero", "3"},
        {-3, "0;(0);zero", "(3)"},
        {-0.04, "#####0.0;-#####0.0;0.0", "0.0"},   // rounds to nothing: no "-0.0"
        {-0.05, "#####0.0;-#####0.0;0.0", "-0.1"},
        {-0.3, "######0;-######0;0", "0"},
        {-0.004, "#####0.0;-#####0.0;\\ ", " "},
        {0, "0;(0);zero", "zero"},
        {0, "####.0;-####.0;\\", ""},         // a zero section of a backslash: nothing
        {0, "#####.0;-#####.0;", ""},          // an empty zero section: nothing
        {0, "####0;-####0; ", " "},            // a blank zero section: one blank
        {0, "####.0;-####.0;0", "0"},
        {0.5, "#####.0;-#####.0;", ".5"},
        {9.995, "##0.00", "10.00"},  // read as people write it, not as its binary neighbour
        {1e-7, "0.00", "0.00"},
        {1e7, "0.0", "10000000.0"},
        {1.005f, "0.00", "1.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.v, c.pattern), c.expect) << c.v << " " << c.pattern;
}

TEST(FormatNumber, DecimalPointIsAlwaysAFullStop) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        EXPECT_EQ(FormatNumber(1.5, "0.00"), "1.50");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, PlainDigits) {
    EXPECT_EQ(NumberText(2.5f), "2.5");
    EXPECT_EQ(NumberText(0.1f), "0.1");
    EXPECT_EQ(NumberText(6.08f), "6.08");
    EXPECT_EQ(NumberText(12.0), "12");
    EXPECT_EQ(NumberText(1e-5), "1E-05");
}

TEST(Binary, RoundTripAndShortData) {
    BinaryWriter w;
    w.I16(-1);
    w.F32(6.08f);
    w.F64(-2.5);
    w.Text("abc", 5);
    FixedString<3> t("xyzw");
    w.Text(t);
    ASSERT_EQ(w.size(), 2u + 4 + 8 + 5 + 3);
    EXPECT_EQ(w.bytes()[0], 0xFF);
    BinaryReader r(w.bytes());
    EXPECT_EQ(r.I16(), -1);
    EXPECT_EQ(r.F32(), 6.08f);
    EXPECT_EQ(r.F64(), -2.5);
    EXPECT_EQ(r.Text(5), "abc  ");
    FixedString<3> back;
    r.Text(back);
    EXPECT_EQ(back.str(), "xyz");
    EXPECT_THROW(r.I16(), BinaryReadError);
}
