#include <gtest/gtest.h>

#include "platform/qt/qt_platform.h"

TEST(QtPlatform, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(platform::QtFilterFromPairs("Project files (*.ryn)|*.ryn|All files (*.*)|*.*"),
              "Project files (*.ryn);;All files (*.*)");
}
