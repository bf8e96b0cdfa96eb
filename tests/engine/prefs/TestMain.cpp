// The test runner's entry point. Weak, so a shared runner main elsewhere in tests/ takes its place.
#include <gtest/gtest.h>

__attribute__((weak)) int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
