// A logger's identification and segment replies, and what the download makes of them.

#include "logger/identification.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kvl {
namespace {

// Each int is narrowed to one char, so a 0 becomes an embedded NUL that std::string keeps.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values)
        text += static_cast<char>(v);
    return text;
}

// Seven bytes: model first, then the version's major and minor in bytes 4 and 5, and the mask in
// byte 6. The minor reads as hundredths with trailing zeros dropped: 1,10 gives "1.1", 2,5 gives
// "2.05", 2,50 gives "2.5", 3,0 gives "3". Major 2 and above counts as second generation here.
// Descriptions for those drop "Getting" unless they are model 64.
TEST(Identification, ModelVersionAndGeneration) {
    struct Case {
        std::string reply;
        int model;
        const char* version;
        bool second, fourMeg, fast;
        std::uint8_t mask;
        const char* description;
    };
    const Case cases[] = {
        {bytes({33, 0, 0, 0, 1, 10, 5}), 33, "1.1", false, false, false, 5,
         "Getting data from Korvalog V1.1 Model 33 "},
        {bytes({42, 9, 9, 9, 2, 5, 0}), 42, "2.05", true, true, true, 0,
         "Data from Korvalog V2.05 Model 42 22MHz 4Meg"},
        {bytes({41, 0, 0, 0, 2, 50, 0}), 41, "2.5", true, true, false, 0,
         "Data from Korvalog V2.5 Model 41 4Meg"},
        {bytes({64, 0, 0, 0, 3, 0, 0}), 64, "3", true, false, false, 0,
         "Getting data from Korvalog V3 Model 64 "},
        {bytes({66, 0, 0, 0, 1, 99, 1}), 66, "1.99", false, false, false, 1,
         "Getting data from Korvalog V1.99 Model 66 "},
    };
    for (const Case& c : cases) {
        const auto id = parseIdentification(c.reply);
        ASSERT_TRUE(id.has_value()) << c.version;
        EXPECT_EQ(c.model, id->model);
        EXPECT_EQ(c.version, id->version);
        EXPECT_EQ(c.second, id->secondGeneration) << c.version;
        EXPECT_EQ(c.fourMeg, id->fourMeg) << c.version;
        EXPECT_EQ(c.fast, id->twentyTwoMHz) << c.version;
        EXPECT_EQ(c.mask, id->channelMask) << c.version;
        EXPECT_EQ(c.description, loggerDescription(*id));
    }
}

// Rejected replies: empty, six bytes (one short), model 3, seven 22s, and a text prompt.
TEST(Identification, ShortRepliesAndUnknownModelsAreNoIdentification) {
    for (const std::string& reply :
         {std::string(), bytes({33, 0, 0, 0, 1, 10}), bytes({3, 0, 0, 0, 1, 10, 5}),
          bytes({22, 22, 22, 22, 22, 22, 22}), std::string("Main #1 >")})
        EXPECT_FALSE(parseIdentification(reply).has_value());
    // A 22 at index 2 of a seven-byte reply counts as streaming. Four bytes with a 22 at index 3
    // do not.
    EXPECT_TRUE(looksStreaming(bytes({0, 0, 22, 0, 0, 0, 0})));
    EXPECT_FALSE(looksStreaming(bytes({0, 0, 0, 22})));
    EXPECT_TRUE(looksLikeTextMenu("\r\nMain #1 > "));
}

// 0x35 splits into nibbles: high 3 is the last segment, low 5 the count.
TEST(SegmentInfo, LastSegmentAndCountShareTheLastByte) {
    const auto info = parseSegmentInfo(bytes({0, 0, 20, 0x35}));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(3, info->lastSegment);
    EXPECT_EQ(5, info->segmentCount);
    EXPECT_EQ(20, info->maxAnalogChannels);
    EXPECT_FALSE(info->analogCountChanged);

    // A third byte of 20 leaves 20 channels unchanged. A third byte of 7 gives 19, flags the
    // change and keeps the reported 7.
    const auto odd = parseSegmentInfo(bytes({0, 0, 7, 0x11}));
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(19, odd->maxAnalogChannels);
    EXPECT_TRUE(odd->analogCountChanged);
    EXPECT_EQ(7, odd->reportedAnalogChannels);

    // Three bytes, one short, give no segment info.
    EXPECT_FALSE(parseSegmentInfo(bytes({0, 0, 20})).has_value());
}

} // namespace
} // namespace kvl
