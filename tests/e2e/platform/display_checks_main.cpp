#include <gtest/gtest.h>

#include <gtk/gtk.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the checks needs no display; running them does.
    if (!::testing::GTEST_FLAG(list_tests) && !gtk_init_check(nullptr, nullptr)) {
        fprintf(stderr, "no display: run these checks through tests/e2e/run-in-session.sh\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
