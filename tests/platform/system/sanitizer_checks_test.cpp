// The undefined-behaviour checks of a sanitized build: a fault stops the program, and what it prints names
// the faulting line, whether a failed check calls the sanitizer's runtime or traps (QORV_SANITIZE_TRAP).
// The dynamic-type check has no trapping form: it reports through the runtime in either build.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#ifdef QORV_TEST_UBSAN

namespace {

volatile int gSanitizerSink = 0;

// Each fault on a line of its own, its operands read through a volatile out of the optimiser's sight.
void SignedOverflowFault(int a)
{
    const volatile int value = a;
    gSanitizerSink = value + 1;
}
void ShiftFault(int bits)
{
    const volatile int value = bits;
    gSanitizerSink = 1 << value;
}
void DivisionFault(int divisor)
{
    const volatile int value = divisor;
    gSanitizerSink = 100 / value;
}

#ifdef QORV_TEST_UBSAN_VPTR
// A tag-guarded downcast whose guard is wrong: the object is not of the type cast to.
struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {
    int radius = 5;
};
struct Square : Shape {
    int side = 7;
};
void DowncastFault(Shape& shape)
{
    Shape* volatile object = &shape;
    gSanitizerSink = static_cast<Circle*>(object)->radius;
}
#endif

// A trapped check reaches AddressSanitizer as an illegal instruction, which it reports (with the stack
// named by file and line) only with handle_sigill=1: the death test's process starts again with it.
class SanitizerChecks : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* options = std::getenv("ASAN_OPTIONS");
        mHadOptions = options != nullptr;
        mOptions = options ? options : "";
        const std::string with = mOptions.empty() ? "handle_sigill=1" : mOptions + ":handle_sigill=1";
        ::setenv("ASAN_OPTIONS", with.c_str(), 1);
    }
    void TearDown() override
    {
        if (mHadOptions)
            ::setenv("ASAN_OPTIONS", mOptions.c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }

private:
    bool mHadOptions = false;
    std::string mOptions;
};

TEST_F(SanitizerChecks, AnUndefinedOperationStopsTheProgramAndItsReportNamesTheLine)
{
    const char* const kLine = "sanitizer_checks_test\\.cpp:[0-9]+";
    EXPECT_DEATH(SignedOverflowFault(INT_MAX), kLine);
    EXPECT_DEATH(ShiftFault(40), kLine);
    EXPECT_DEATH(DivisionFault(0), kLine);
    // The same operations in range run on.
    SignedOverflowFault(1);
    ShiftFault(3);
    DivisionFault(4);
    EXPECT_EQ(gSanitizerSink, 25);
}

TEST_F(SanitizerChecks, ADowncastToAWrongDynamicTypeStopsTheProgramWithTheRuntimesReport)
{
#ifdef QORV_TEST_UBSAN_VPTR
    Square square;
    EXPECT_DEATH(DowncastFault(square), "sanitizer_checks_test\\.cpp:[0-9]+:[0-9]+: runtime error: downcast of address "
                                        "0x[0-9a-f]+ which does not point to an object of type '.*Circle'");
    // The object of the type cast to runs on.
    Circle circle;
    DowncastFault(circle);
    EXPECT_EQ(gSanitizerSink, 5);
#else
    GTEST_SKIP() << "gcc's trapping build has no dynamic-type check (it cannot trap some checks and report others)";
#endif
}

} // namespace

#endif
