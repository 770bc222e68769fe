// Shared main of the test programs: one QApplication under the offscreen
// platform, so that forms can be loaded, shown and driven with QTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/ProgramIdentity.h"
#include "tests/support/FullDisk.h"

int main(int argc, char** argv)
{
    vb::SetProgramIdentity(QuarvelIdentity());
    // SQLite's files go through the tests' file layer, which a FullDisk fills.
    InstallFullDiskLayer();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The recovery program of the build folder, not one beside the test.
    if (qEnvironmentVariableIsEmpty("QUARVEL_SALVAGE"))
        qputenv("QUARVEL_SALVAGE", QUARVEL_SALVAGE_BUILT);
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Asia/Tokyo");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
