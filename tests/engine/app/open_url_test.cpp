/*
 * Checks which addresses Application::OpenURL passes to the platform and what it records and logs
 * about each. The platform, the list of opened addresses and the log are state shared by the whole
 * process, so the fixture resets them around every test and installs a RecordingPlatform to see
 * what gets through. A table of addresses covers acceptance and refusal. Separate tests cover the
 * escaping of logged text, a platform that reports failure and having no platform at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/app/recording_platform.h"
#include "engine/core/log.h"

namespace engine {
namespace {

class OpenURLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogSink::SetEcho(false);
    LogSink::Clear();
    Application::ClearOpenedURLs();
    auto platform = std::make_unique<RecordingPlatform>();
    // The raw pointer has to be taken before the move, which hands ownership to Application. It is
    // valid only while this platform stays installed.
    recorder = platform.get();
    Application::SetPlatform(std::move(platform));
  }
  void TearDown() override {
    Application::SetPlatform(nullptr);
    LogSink::Clear();
    LogSink::SetEcho(true);
  }

  size_t Warnings() const {
    size_t n = 0;
    // The comparison adds 1 for a warning and 0 for any other line.
    for (const LogLine& line : LogSink::Lines()) n += line.level == LogLevel::Warning;
    return n;
  }

  RecordingPlatform* recorder = nullptr;
};

struct URLCase {
  const char* name;
  std::string url;
  // Expected both as the return value of OpenURL and as handedOver in the list.
  bool accepted;
};

// GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const URLCase& c, std::ostream* os) { *os << c.name; }

class OpenURLTableTest : public OpenURLTest, public ::testing::WithParamInterface<URLCase> {};

TEST_P(OpenURLTableTest, PassesWebAndStoreAddressesAndRefusesTheRest) {
  const URLCase& c = GetParam();
  EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
  // The run's report lists every address asked for, and whether the platform took it.
  ASSERT_EQ(Application::openedURLs().size(), 1u);
  // Refused addresses are listed too, unchanged, and only handedOver tells them apart.
  EXPECT_EQ(Application::openedURLs()[0].url, c.url);
  EXPECT_EQ(Application::openedURLs()[0].handedOver, c.accepted);
  if (c.accepted) {
    ASSERT_EQ(recorder->openedURLs().size(), 1u);
    EXPECT_EQ(recorder->openedURLs()[0], c.url);
    EXPECT_EQ(Warnings(), 0u);
  } else {
    // A refused address must not reach the platform, and it logs one warning and nothing else.
    EXPECT_TRUE(recorder->openedURLs().empty());
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_EQ(LogSink::Lines().size(), 1u);
  }
}

// The case names become part of the test names, so they must be unique and use only letters and
// digits. The last address is built with a length because a plain C string would end at the NUL:
// 28 characters up to the slash, the NUL and the x make 30.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenURLTableTest,
    ::testing::Values(
        URLCase{"Http", "http://skyhookcity.example/news", true},
        URLCase{"Https", "https://skyhookcity.example/privacy?lang=en#top", true},
        URLCase{"PlayStoreWeb", "https://play.google.com/store/apps/details?id=com.skyhookcity.game", true},
        URLCase{"Market", "market://details?id=com.skyhookcity.game", true},
        URLCase{"ItmsApps", "itms-apps://itunes.apple.com/app/id123456789", true},
        URLCase{"UpperCaseScheme", "HTTPS://skyhookcity.example/", true},
        URLCase{"SpacesAndQuotesAfterScheme", "https://skyhookcity.example/a b?q=\"x\"", true},
        URLCase{"Empty", "", false},
        URLCase{"SchemeOnly", "https://", false},
        URLCase{"File", "file:///etc/passwd", false},
        URLCase{"Javascript", "javascript:alert(1)", false},
        URLCase{"JavascriptMixedCase", "JavaScript:alert(1)", false},
        URLCase{"Data", "data:text/html,<script>alert(1)</script>", false},
        URLCase{"Ftp", "ftp://skyhookcity.example/", false},
        URLCase{"NoScheme", "skyhookcity.example", false},
        URLCase{"OptionLike", "--help", false},
        URLCase{"OptionBeforeAddress", "-https://skyhookcity.example/", false},
        URLCase{"LeadingSpace", " https://skyhookcity.example/", false},
        URLCase{"SchemeWithoutSlashes", "https:skyhookcity.example", false},
        URLCase{"Newline", "https://skyhookcity.example/\nrm -rf ~", false},
        URLCase{"Tab", "https://skyhookcity.example/\tx", false},
        URLCase{"Delete", "https://skyhookcity.example/\x7f", false},
        URLCase{"NulInside", std::string("https://skyhookcity.example/\0x", 30), false}),
    [](const ::testing::TestParamInfo<URLCase>& info) { return std::string(info.param.name); });

// A raw newline would split the entry and make its second half look like a log line of its own,
// and a raw escape byte could control the terminal. Each must appear as a visible backslash code,
// such as \x0a for the newline.
TEST_F(OpenURLTest, RefusalLogsTheAddressOnOneLineWithControlCharactersEscaped) {
  EXPECT_FALSE(Application::OpenURL("https://x/\nfake: line\x1b[2J"));
  ASSERT_EQ(LogSink::Lines().size(), 1u);
  const std::string& text = LogSink::Lines()[0].text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("https://x/\\x0afake: line\\x1b[2J"), std::string::npos) << text;
}

TEST_F(OpenURLTest, PlatformFailureIsReported) {
  // The address is acceptable and does reach the recorder, but the platform answers false. That
  // answer must come back to the caller and into the list.
  recorder->SetResult(false);
  EXPECT_FALSE(Application::OpenURL("https://skyhookcity.example/"));
  EXPECT_EQ(recorder->openedURLs().size(), 1u);
  ASSERT_EQ(Application::openedURLs().size(), 1u);
  EXPECT_FALSE(Application::openedURLs()[0].handedOver);
}

TEST_F(OpenURLTest, WithoutAPlatformNothingOpensAndOneWarningSaysWhy) {
  // This gives up the platform that recorder points to, so the rest of the test must not use
  // recorder.
  Application::SetPlatform(nullptr);
  EXPECT_FALSE(Application::OpenURL("https://skyhookcity.example/"));
  EXPECT_EQ(Warnings(), 1u);
}

}  // namespace
}  // namespace engine
