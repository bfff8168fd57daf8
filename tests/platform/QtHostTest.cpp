#include "platform/intern/QtHost.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

TEST(QtHost, OneApplicationWithTheCNumericLocale)
{
    // Whatever the user's locale says, numbers keep a full stop. (ctest
    // runs each case in a process of its own, so the application is made
    // here; in a run of the whole program another case may have made it.)
    if (!QCoreApplication::instance())
        setenv("LC_ALL", "C.UTF-8", 1);   // Qt takes the process locale from here
    QtHostEnsureApplication();
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_NE(qobject_cast<QApplication*>(app), nullptr);
    QtHostEnsureApplication();
    EXPECT_EQ(QCoreApplication::instance(), app);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
    EXPECT_DOUBLE_EQ(std::strtod("2.5", nullptr), 2.5);
}

} // namespace
