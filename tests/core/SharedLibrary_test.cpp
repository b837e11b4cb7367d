// Optional libraries opened at run time: a table of functions is filled whole or not at all.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SharedLibrary.h"

using Platform::SharedLibrary;

namespace {

using Unary = double (*)(double);

TEST(SharedLibrary, FillsEveryFunctionOrNone) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> names;
        const char* second;  // the second function asked for
        bool loads;
        const char* error;  // part of the reason when it does not
    } cases[] = {
        {"the first name that loads serves", {"libnot-a-library.so.9", "libm.so.6"}, "sqrt", true, ""},
        {"no such library", {"libnot-a-library.so.9"}, "sqrt", false, "libnot-a-library"},
        {"a function the library lacks", {"libm.so.6"}, "no_such_function", false, "no_such_function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharedLibrary library;
        Unary first = nullptr, second = nullptr;
        std::string error;
        const bool loaded = library.Bind(
            c.names,
            {{"cos", reinterpret_cast<void**>(&first)}, {c.second, reinterpret_cast<void**>(&second)}},
            error);
        EXPECT_EQ(loaded, c.loads);
        if (c.loads) {
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_DOUBLE_EQ(first(0.0), 1.0);
            EXPECT_DOUBLE_EQ(second(9.0), 3.0);
        } else {
            EXPECT_EQ(first, nullptr);  // nothing half-filled
            EXPECT_EQ(second, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
