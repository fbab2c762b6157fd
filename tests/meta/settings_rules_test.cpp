// The settings screen's rules: the language cycle, the name rule, and the
// mapping of the difficulty, control-mode and ship-pack widgets.
#include <gtest/gtest.h>

#include "frame/translations.h"
#include "meta/settings_rules.h"

using namespace meta;

// Checks the plain functions behind the settings screen, with no boot and no widgets: values go in
// and the results are compared. The cycle test feeds each answer back in as the next question, so
// a wrong step derails the presses after it, and the tenth must land where the first began. The
// other tests use fixed inputs, chosen mostly at the limits and just outside the accepted words.
TEST(UnitMetaSettingsRules, TenPressesWalkTheCycleAndReturnToEnglish) {
  const char* names[] = {"Français", "Deutsch", "Português", "Español", "日本語",
                         "한국어",   "中文",    "русский",   "italiano", "English"};
  const char* codes[] = {"fr", "de", "pt", "es", "ja", "ko", "zh", "ru", "it", "en"};
  std::string now = "English";
  for (int i = 0; i < 10; ++i) {
    LanguageStep s = nextLanguage(now);
    EXPECT_EQ(s.name, names[i]) << "press " << i + 1;
    EXPECT_EQ(s.code, codes[i]) << "press " << i + 1;
    now = s.name;
  }
}

// The match is exact, case included: "english" is not taken for "English", whose next step would
// be French, but counts as unknown and gives English itself.
TEST(UnitMetaSettingsRules, AnUnknownLanguageStartsAgainAtEnglish) {
  for (const char* stored : {"Vashtari", "", "english"}) {
    LanguageStep s = nextLanguage(stored);
    EXPECT_EQ(s.name, "English") << stored;
    EXPECT_EQ(s.code, "en") << stored;
  }
}

TEST(UnitMetaSettingsRules, CredentialsAreCutAndCheckedAgainstTheAllowedSet) {
  struct Case {
    std::string text;
    size_t max;
    std::string out;
  } cases[] = {
      {std::string(31, 'a'), NAME_LIMIT, std::string(30, 'a')},
      {std::string(21, 'b'), PASSWORD_LIMIT, std::string(20, 'b')},
      {"Jo Ann-2", NAME_LIMIT, "Jo Ann-2"},
      {"", NAME_LIMIT, ""},
      {"a~b", NAME_LIMIT, ""},             // would split the backup's file name
      {"../x", NAME_LIMIT, ""},            // would reach outside the documents folder
      {"Zoë", NAME_LIMIT, ""},             // bytes outside the set
      {std::string(30, 'a') + "/", NAME_LIMIT, ""},  // a stray byte past the cut still counts
  };
  // A refused text comes back empty as a whole, without the bad bytes being picked out, while one
  // that is merely too long comes back cut.
  for (auto& c : cases) EXPECT_EQ(checkedCredential(c.text, c.max), c.out) << c.text;
}

TEST(UnitMetaSettingsRules, DifficultyAndControlModeMapping) {
  EXPECT_EQ(difficultyRadio(frame::difficultyOf("easy")), 1);
  EXPECT_EQ(difficultyRadio(frame::difficultyOf("normal")), 2);
  for (const char* other : {"hard", "", "Easy", "insane"})
    EXPECT_EQ(difficultyRadio(frame::difficultyOf(other)), 3) << other;

  EXPECT_EQ(difficultyOfRadios(false, false, false, "normal"), "normal") << "none on keeps the old value";
  EXPECT_EQ(difficultyOfRadios(true, false, false, "normal"), "easy");
  EXPECT_EQ(difficultyOfRadios(false, false, true, "easy"), "hard");
  EXPECT_EQ(difficultyOfRadios(true, false, true, "normal"), "hard") << "read in order, the last on wins";

  // The array is indexed by cell: cells 1 to 3 give modes 0 to 2, and the cells on either side
  // give -1.
  const int modes[] = {-1, 0, 1, 2, -1};
  for (int cell = 0; cell <= 4; ++cell) EXPECT_EQ(controlModeOfCell(cell), modes[cell]) << cell;
}

TEST(UnitMetaSettingsRules, BarTextsFollowTheDoublePrecisionSums) {
  double v = 0;
  std::vector<std::string> texts = {downloadBarText(v)};
  // Repeated addition gives 0.3, 0.6 and then 0.8999999999999999, which is shown as 89% and not
  // 90%. The sum is not capped either, so the fourth step reads 120%.
  for (int i = 0; i < 4; ++i) texts.push_back(downloadBarText(v += 0.3));
  EXPECT_EQ(texts, (std::vector<std::string>{"Complete: 0%", "Complete: 30%", "Complete: 60%", "Complete: 89%",
                                             "Complete: 120%"}));
}
