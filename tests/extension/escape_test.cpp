// The error escape's message: "message: origin", cut to 1024 characters,
// and a line end.
#include "escape.h"

#include <gtest/gtest.h>

#include <string>

#include "raised.h"

namespace {

// Returns the text Raised reports for one escape_error call, so each case compares the whole
// composed message.
std::string Raise(const char *message, const char *origin) {
    return Raised([&] { escape_error(message, origin); });
}

}  // namespace

TEST(Escape, ComposesMessageAndOrigin) {
    EXPECT_EQ(Raise("cannot map quads", "pmap_from_four_corners"),
              "cannot map quads: pmap_from_four_corners\n");
    EXPECT_EQ(Raise("cannot map quads", nullptr), "cannot map quads\n");
    EXPECT_EQ(Raise(nullptr, "texfund"), ": texfund\n");
    EXPECT_EQ(Raise(nullptr, nullptr), "\n");
}

TEST(Escape, CutsLongTextsTo1024Characters) {
    std::string longMessage(1500, 'm');
    EXPECT_EQ(Raise(longMessage.c_str(), "origin"), std::string(1024, 'm') + "\n");
    std::string nearlyFull(1020, 'm');
    // 1020 characters plus ": " leave room for only "or" before the 1024 cut, and the line end
    // still follows.
    EXPECT_EQ(Raise(nearlyFull.c_str(), "origin"), nearlyFull + ": or\n");
}
