// Saved-table storage: round trips, the openssl command's format both ways,
// the reasons a load gives nothing, atomic saves and refused names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/log.h"
#include "engine/storage.h"
#include "frame/file.h"
#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;
using frame::LoadStatus;
using frame::Table;

// Saves tables through the frame's storage calls, reads the files back as raw bytes or through the
// loader, and runs the openssl command to show that the enciphered form works in both directions.
// Failures are staged by planting damaged files or by replacing the runtime's rename hook, which
// is cleared again before a later save is meant to succeed. The switch between enciphered and
// plain files belongs to the runtime, so it starts afresh with each harness. It decides how a save
// writes and how a load reads, so tests set it before either.
const char* OPENSSL_ARGS = "-rc2-40-cbc -pbkdf2 -iter 1000 -md sha256 -a -A -provider legacy -provider default";

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, so a load or an openssl run right afterwards sees the whole text.
void writeAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

int run(const std::string& cmd) { return std::system(cmd.c_str()); }

std::string opensslDecrypt(const std::string& in, const std::string& phrase) {
  std::string out = in + ".plain";
  // RC2 lives in OpenSSL's legacy provider, and naming one provider stops the default one from
  // loading by itself, so the shared arguments name both. Phrase and paths stand in single quotes
  // for the shell and must not contain one themselves.
  std::string cmd = std::string("openssl enc -d ") + OPENSSL_ARGS + " -pass 'pass:" + phrase + "' -in '" + in +
                    "' -out '" + out + "' 2>/dev/null";
  // The marker is not JSON, so the caller's comparison fails and prints it.
  if (run(cmd) != 0) return "<openssl failed>";
  return readAll(out);
}

void opensslEncrypt(const std::string& plain, const std::string& outPath, const std::string& phrase) {
  std::string in = outPath + ".src";
  writeAll(in, plain);
  std::string cmd = std::string("openssl enc -e -salt ") + OPENSSL_ARGS + " -pass 'pass:" + phrase + "' -in '" + in +
                    "' -out '" + outPath + "' 2>/dev/null";
  // A failed assertion leaves only this helper; the calling test goes on and then fails at its own
  // load.
  ASSERT_EQ(run(cmd), 0) << cmd;
  fs::remove(in);
}

// GoogleTest builds the fixture anew for each test, so a rename hook or cipher switch set in one
// does not reach the next.
class UnitFrameStorage : public ::testing::Test {
protected:
  std::string path(const std::string& name) { return eng::documentPath(name); }
  harness::Harness h;
};

// Gathers values a round trip can easily damage: text in several scripts, lists of mixed kinds, a
// null between two numbers, and fractions. The integer 9007199254740993 is 2^53 + 1, which a
// double cannot hold, so a detour through floating point would turn it into 9007199254740992.
Table sampleTable() {
  Table gaps = Table::array({1, nullptr, 3});
  return Table{{"ranks", {"Ensign", "Капитан", "艦長", "함장"}},
               {"nested", Table::array({Table::array({1, 2.5, "x"}), Table{{"k", true}, {"off", false}}})},
               {"fractions", {0.1, 1.2, 0.25, 1e-7, 0.30000000000000004}},
               {"big", 24000000},
               {"exactInt", 9007199254740993LL},
               {"gaps", gaps},
               {"name", "Français — 日本語"}};
}

TEST_F(UnitFrameStorage, RoundTripKeepsEveryKindOfValue) {
  for (bool enciphered : {true, false}) {
    frame::setEncryptedSaveData(enciphered);
    Table t = sampleTable();
    ASSERT_TRUE(frame::saveTable2(t, "round.json"));
    auto back = frame::loadTable2("round.json");
    ASSERT_TRUE(back) << "enciphered " << enciphered;
    EXPECT_EQ(*back, t);
    // The null must keep its place; if it were dropped, 3 would move up to index 1.
    EXPECT_TRUE((*back)["gaps"][1].is_null());
    // As doubles, 0.1 + 0.2 is 0.30000000000000004 and not 0.3, so the text form has to carry all
    // 17 digits.
    EXPECT_EQ((*back)["fractions"][4].get<double>(), 0.1 + 0.2);
  }
}

TEST(UnitFrameStorageSwitch, SetBeforeTheFirstSaveItHoldsAndItEndsWithItsRuntime) {
  {
    harness::Harness h;
    frame::setEncryptedSaveData(false);
    ASSERT_TRUE(frame::saveTable2(Table{{"a", 1}}, "plain.json"));
    EXPECT_EQ(readAll(eng::documentPath("plain.json")), R"({"a":1})") << "the first save turned the switch back on";
  }
  // Made only after the inner block has ended the first harness, so a switch kept outside the
  // runtime would still be off here.
  harness::Harness next;
  EXPECT_TRUE(frame::encryptedSaveData());
  ASSERT_TRUE(frame::saveTable2(Table{{"a", 1}}, "next.json"));
  EXPECT_EQ(readAll(eng::documentPath("next.json")).rfind("U2FsdGVkX1", 0), 0u) << "the last runtime's switch leaked";
}

TEST_F(UnitFrameStorage, EmptyListIsATable) {
  ASSERT_TRUE(frame::saveTable2(Table::array(), "cg.json"));
  auto back = frame::loadTable2("cg.json");
  ASSERT_TRUE(back);
  // A JSON null or an empty object would pass the check for emptiness too, so the kind is checked
  // first.
  EXPECT_TRUE(back->is_array());
  EXPECT_TRUE(back->empty());
}

TEST_F(UnitFrameStorage, EncipheredFileIsOneBase64LineOpensslDecodes) {
  Table t = sampleTable();
  ASSERT_TRUE(frame::saveTable2(t, "st2.json"));
  std::string text = readAll(path("st2.json"));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.rfind("U2FsdGVkX1", 0), 0u) << "Base64 of the \"Salted__\" header";
  std::string plain = opensslDecrypt(path("st2.json"), frame::savedTablePassPhrase());
  // With exceptions off, text that does not parse becomes a discarded value, which equals no
  // table, so bad output fails here without throwing.
  EXPECT_EQ(Table::parse(plain, nullptr, false), t) << plain;
}

TEST_F(UnitFrameStorage, LoadsWhatOpensslWrites) {
  Table t = sampleTable();
  opensslEncrypt(t.dump(), path("from-cli.json"), frame::savedTablePassPhrase());
  auto back = frame::loadTable2("from-cli.json");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, t);
}

TEST_F(UnitFrameStorage, UnreadableFilesLoadAsNothingWithTheirReason) {
  const std::string phrase = frame::savedTablePassPhrase();
  std::string good = frame::encipherText(R"({"a":1})", phrase);
  struct Case {
    const char* what;
    bool enciphered;
    // Puts the file for the case at the given path; the missing case leaves the path empty.
    std::function<void(const std::string&)> make;
    LoadStatus status;
  };
  // A bare number or null decodes and parses but is no table, so it has a status of its own, while
  // cut, foreign or malformed text counts as undecodable. The 50 MB case is 52428800 spaces
  // between brackets, which is valid JSON, so only its size can be the reason for refusing it.
  std::vector<Case> cases = {
      {"missing", true, [](const std::string&) {}, LoadStatus::missing},
      {"empty", true, [](const std::string& p) { writeAll(p, ""); }, LoadStatus::empty},
      {"plain JSON while enciphered", true, [](const std::string& p) { writeAll(p, R"({"a":1})"); },
       LoadStatus::undecodable},
      {"enciphered while plain", false, [&](const std::string& p) { writeAll(p, good); }, LoadStatus::undecodable},
      {"other pass phrase", true, [](const std::string& p) { opensslEncrypt(R"({"a":1})", p, "not-our-phrase"); },
       LoadStatus::undecodable},
      {"truncated", true, [&](const std::string& p) { writeAll(p, good.substr(0, good.size() - 8)); },
       LoadStatus::undecodable},
      {"not Base64", true, [](const std::string& p) { writeAll(p, "@@@@!!!!"); }, LoadStatus::undecodable},
      {"number", true, [&](const std::string& p) { writeAll(p, frame::encipherText("5", phrase)); },
       LoadStatus::notATable},
      {"null", true, [&](const std::string& p) { writeAll(p, frame::encipherText("null", phrase)); },
       LoadStatus::notATable},
      {"bad JSON", true, [&](const std::string& p) { writeAll(p, frame::encipherText("{\"a\":", phrase)); },
       LoadStatus::undecodable},
      // Which of two values of one key counts would be a guess; the parser
      // kept the last, so a second "enemy": [] emptied a saved sector.
      {"a key written twice", true,
       [&](const std::string& p) { writeAll(p, frame::encipherText(R"({"enemy":[1],"enemy":[]})", phrase)); },
       LoadStatus::undecodable},
      {"a key written twice in a nested table", false,
       [](const std::string& p) { writeAll(p, R"([{"a":1},{"b":{"c":1,"c":2}}])"); }, LoadStatus::undecodable},
      // Far larger than any record the game writes: refused before it is decoded.
      {"50 MB", false,
       [](const std::string& p) { writeAll(p, "[" + std::string(50u << 20, ' ') + "]"); }, LoadStatus::undecodable},
  };
  int i = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file in the other form must be refused and not quietly accepted, so the switch is set per
    // case and need not match what the file holds.
    frame::setEncryptedSaveData(c.enciphered);
    // A name per case keeps one case's file from being read by the next, above all by one that
    // expects no file.
    std::string name = "case" + std::to_string(i++) + ".json";
    c.make(path(name));
    auto r = frame::loadTable2Status(name);
    EXPECT_FALSE(r.table) << c.what;
    EXPECT_EQ(int(r.status), int(c.status)) << c.what;
  }
  // One key in each of two tables is no key written twice.
  frame::setEncryptedSaveData(false);
  writeAll(path("siblings.json"), R"([{"a":1,"b":{"a":2}},{"a":3}])");
  EXPECT_TRUE(frame::loadTable2("siblings.json"));
}

TEST_F(UnitFrameStorage, FailedRenameAfterTheTemporaryFileKeepsTheOldRecordsBytes) {
  ASSERT_TRUE(frame::saveTable2(Table{{"credits", 7000}}, "st2.json"));
  const std::string before = readAll(path("st2.json"));
  // The fault strikes after the temporary file is written in full and
  // before it replaces the record: a save that wrote in place would already
  // have changed the record's bytes here.
  std::optional<Table> written;
  std::string recordAtRename;
  // Runs in the middle of the save. Loading the temporary file by its own name shows that it is
  // complete and in the documents folder, and the record is read at the last moment before it
  // would be replaced.
  h.rt().storage().renameFile = [&](const std::string& from, const std::string&) {
    written = frame::loadTable2(fs::path(from).filename().string());
    recordAtRename = readAll(path("st2.json"));
    return false;
  };
  EXPECT_FALSE(frame::saveTable2(Table{{"credits", 1}}, "st2.json")) << "a failed rename reported as saved";
  // Clearing the hook brings the real rename back, which the last save of this test needs.
  h.rt().storage().renameFile = nullptr;
  ASSERT_TRUE(written) << "the rename came before a whole temporary file";
  EXPECT_EQ((*written)["credits"], 1);
  EXPECT_EQ(recordAtRename, before);
  EXPECT_EQ(readAll(path("st2.json")), before);
  // A failed save has to clear away its own temporary file.
  EXPECT_FALSE(fs::exists(path("st2.json.tmp")));
  ASSERT_TRUE(frame::saveTable2(Table{{"credits", 2}}, "st2.json"));
  EXPECT_EQ((*frame::loadTable2("st2.json"))["credits"], 2);
}

TEST_F(UnitFrameStorage, SaveIntoAFolderThatCannotBeWrittenFails) {
  // A directory standing where the file should be cannot be replaced.
  fs::create_directories(path("taken.json"));
  EXPECT_FALSE(frame::saveTable2(Table{{"a", 1}}, "taken.json"));
  EXPECT_TRUE(fs::is_directory(path("taken.json")));
}

TEST_F(UnitFrameStorage, RefusesNamesThatLeaveTheDocumentsFolder) {
  // Placed next to the documents folder, exactly where "../victim.json" would lead.
  std::string outside = (fs::path(h.documents()).parent_path() / "victim.json").string();
  writeAll(outside, "keep");
  // The explicit length keeps the zero byte inside the name; built from the literal alone, the
  // string would be just "a", an ordinary name.
  const std::vector<std::string> names = {"", "../victim.json", "..", "a/b.json", "a\\b.json", std::string("a\0b", 3),
                                          "a\nb", "tab\there"};
  for (auto& n : names) {
    EXPECT_FALSE(frame::saveTable2(Table{{"a", 1}}, n)) << n;
    EXPECT_EQ(int(frame::loadTable2Status(n).status), int(LoadStatus::refusedName)) << n;
    // Gives no result to check, so the untouched file after the loop has to speak for it.
    frame::deleteSave(n);
  }
  EXPECT_EQ(readAll(outside), "keep");
  EXPECT_TRUE(frame::isSafeFileName("12stplayer.json"));
  fs::remove(outside);
}

TEST_F(UnitFrameStorage, DeleteSaveRemovesAndReports) {
  frame::saveTable2(Table{{"a", 1}}, "5stplayer.json");
  eng::clearConsoleLines();
  frame::deleteSave("5stplayer.json");
  // The second call finds nothing to remove and must report that with a line of its own.
  frame::deleteSave("5stplayer.json");
  ASSERT_EQ(eng::consoleLines().size(), 2u);
  EXPECT_EQ(eng::consoleLines()[0], "file removed");
  EXPECT_EQ(eng::consoleLines()[1].rfind("file does not exist", 0), 0u);
  EXPECT_FALSE(fs::exists(path("5stplayer.json")));
}

TEST_F(UnitFrameStorage, SetAsideReplacesAnOlderBadCopy) {
  writeAll(path("sh.json"), "first damage");
  ASSERT_TRUE(frame::setAsideAsBad("sh.json"));
  // Only the latest damage is kept: this text has to replace "first damage" in the .bad copy.
  writeAll(path("sh.json"), "second damage");
  ASSERT_TRUE(frame::setAsideAsBad("sh.json"));
  EXPECT_EQ(readAll(path("sh.json.bad")), "second damage");
  EXPECT_FALSE(fs::exists(path("sh.json")));
}

TEST_F(UnitFrameStorage, DeepCopyIsIndependent) {
  Table src = sampleTable();
  Table copy = frame::deepCopy(src);
  // Changes a number two lists deep, so a copy that shared its inner lists would show 99 in the
  // source as well.
  copy["nested"][0][0] = 99;
  EXPECT_EQ(src["nested"][0][0], 1);
  EXPECT_EQ(frame::deepCopy(Table(5)), Table(5));
}

}  // namespace

TEST_F(UnitFrameStorage, StaleTemporaryFileGoesWhenTheRecordIsNextSavedOrLoaded) {
  enum class Op { load, save, failedSave };
  struct Case {
    const char* what;
    bool recordExists;
    Op op;
    Table after;  // the record as a load then finds it; null when absent
  } cases[] = {
      {"load", true, Op::load, Table{{"a", 1}}},
      {"load of a missing record", false, Op::load, nullptr},
      {"save", true, Op::save, Table{{"b", 2}}},
      {"failed save", true, Op::failedSave, Table{{"a", 1}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record of the case before is still there, and the missing-record case must start without
    // one.
    fs::remove(path("st2.json"));
    if (c.recordExists) {
      ASSERT_TRUE(frame::saveTable2(Table{{"a", 1}}, "st2.json"));
    }
    // What a save killed before its rename leaves behind.
    writeAll(path("st2.json.tmp"), "{\"a\": 1, \"torn");
    if (c.op == Op::load) frame::loadTable2("st2.json");
    // With the hook in place the save below writes its temporary file and then fails at the
    // rename, so the old record must remain and the temporary file must go.
    if (c.op == Op::failedSave) h.rt().storage().renameFile = [](const std::string&, const std::string&) { return false; };
    if (c.op != Op::load) frame::saveTable2(Table{{"b", 2}}, "st2.json");
    h.rt().storage().renameFile = nullptr;
    // Checked before the load below, because a load clears the leftover itself and would hide a
    // save that had kept it.
    EXPECT_FALSE(fs::exists(path("st2.json.tmp")));
    auto t = frame::loadTable2("st2.json");
    // An absent table becomes a JSON null here, which is what the missing-record case expects.
    EXPECT_EQ(t.value_or(nullptr), c.after);
  }
}
