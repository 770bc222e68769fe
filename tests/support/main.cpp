// Shared main of the test programs: one QApplication under the offscreen
// platform, so that forms can be loaded, shown and driven with QTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/ProgramIdentity.h"

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Tokyo");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
