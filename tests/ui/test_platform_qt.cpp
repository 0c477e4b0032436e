#include <gtest/gtest.h>

#include "platform/qt/qt_platform.h"

TEST(QtPlatform, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(platform::QtFilterFromPairs("Project files (*.ryn)|*.ryn|All files (*.*)|*.*"),
              "Project files (*.ryn);;All files (*.*)");
}

TEST(QtPlatform, ProjectFilterWithBlanksAndATrailingBar) {
    EXPECT_EQ(platform::QtFilterFromPairs("RORIRED (*.ryn)|*.ryn| All files (*.*)|*.*|"),
              "RORIRED (*.ryn);;All files (*.*)");
}
