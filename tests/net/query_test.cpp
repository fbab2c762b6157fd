// The two value encodings the game server reads, and the pair builder.
#include <gtest/gtest.h>

#include "engine/net/query.h"

using eng::net::Encoding;
using eng::net::percentEncode;
using eng::net::Query;

struct EncodeCase {
  const char* in;
  const char* form;
  const char* unreserved;
};

class UnitPercentEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UnitPercentEncode, MatchesTable) {
  auto c = GetParam();
  EXPECT_EQ(percentEncode(c.in, Encoding::Form), c.form) << c.in;
  EXPECT_EQ(percentEncode(c.in, Encoding::Unreserved), c.unreserved) << c.in;
}

INSTANTIATE_TEST_SUITE_P(
    , UnitPercentEncode,
    ::testing::Values(EncodeCase{"", "", ""},
                      EncodeCase{"azAZ09", "azAZ09", "azAZ09"},
                      EncodeCase{"-._", "-._", "-._"},
                      // The two sets differ only in "*", "~" and the space.
                      EncodeCase{"*", "*", "%2A"},
                      EncodeCase{"~", "%7E", "~"},
                      EncodeCase{"Jo Ann", "Jo+Ann", "Jo%20Ann"},
                      // Base64 text must survive a form parser.
                      EncodeCase{"a+b/c==", "a%2Bb%2Fc%3D%3D", "a%2Bb%2Fc%3D%3D"},
                      EncodeCase{"&=?#%", "%26%3D%3F%23%25", "%26%3D%3F%23%25"},
                      // Hex digits upper case; every UTF-8 byte on its own.
                      EncodeCase{"\xC3\xA9\xE6\x97\xA5", "%C3%A9%E6%97%A5", "%C3%A9%E6%97%A5"},
                      EncodeCase{"\n\t\x7F", "%0A%09%7F", "%0A%09%7F"}));

TEST(UnitQuery, PairsKeepOrderAndEachValueIsEncodedOnItsOwn) {
  Query q;
  q.add("country", "208").add("name", "Jo Ann").add("password", "a&b=c").add("prestige", "12.5");
  EXPECT_EQ(q.str(), "country=208&name=Jo+Ann&password=a%26b%3Dc&prestige=12.5");

  Query f(Encoding::Unreserved);
  f.add("image_file", "Zm9v+/8=").add("image_filename", "Jo Ann~pw 1.json");
  EXPECT_EQ(f.str(), "image_file=Zm9v%2B%2F8%3D&image_filename=Jo%20Ann~pw%201.json");

  EXPECT_TRUE(Query().empty());
  EXPECT_EQ(Query().str(), "");
  EXPECT_EQ(Query().add("x", "").str(), "x=");
}
