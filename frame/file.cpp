/*
 * Writes JSON tables to the documents folder and reads them back. Saving dumps the table,
 * enciphers the text under a fresh salt, encodes it as Base64 and replaces the file; loading
 * undoes these steps in reverse and reports which kind of failure stopped it. The switch and pass
 * phrase belong to the runtime and are set up by the first call that goes through readyState,
 * while the cipher is fetched once per process. Names are checked before a path is built from
 * them.
 */
#include "frame/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"

namespace frame {

namespace {

namespace fs = std::filesystem;

// Salt length, iteration count and magic are part of the file format: change one and files already
// saved no longer load.
constexpr int SALT_LEN = 8;
constexpr int PBKDF2_ITER = 1000;
const char SALT_MAGIC[] = "Salted__";

// The storage's state in the current runtime, made on first use: a fresh
// runtime starts enciphered with the pass phrase not yet read.
struct SavedTables {
  bool encrypted = true;
  bool ready = false;
  std::string phrase;
};

// The slot does not know its type, so the key "frame.savedTables" must hold nothing but a
// SavedTables for the cast to be valid.
SavedTables& state() {
  auto& slot = eng::rt().service("frame.savedTables");
  if (!slot) slot = std::make_shared<SavedTables>();
  return *static_cast<SavedTables*>(slot.get());
}

// RC2 lives in OpenSSL 3's legacy provider; loading a provider explicitly
// stops the default one loading by itself, so both are loaded together.
// Providers load into OpenSSL's default library context, which is
// process-wide by nature, so they are loaded once and kept for the process.
const EVP_CIPHER* rc2Cipher() {
  // Runs once; a failed fetch is kept as well, so from then on enciphering and deciphering give
  // nothing.
  static const EVP_CIPHER* cipher = [] {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    const EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "RC2-40-CBC", nullptr);
    if (!c) eng::logLine("saved tables: the RC2-40-CBC cipher is unavailable");
    return c;
  }();
  return cipher;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One PBKDF2 run yields key and IV together, key first. RC2-40-CBC takes a 5-byte key and an
// 8-byte IV, so bytes 0 to 4 of the 13 are the key and 5 to 12 the IV.
bool deriveKeyIv(const EVP_CIPHER* c, const std::string& phrase, const unsigned char* salt, std::vector<unsigned char>& key,
                 std::vector<unsigned char>& iv) {
  int klen = EVP_CIPHER_get_key_length(c), ivlen = EVP_CIPHER_get_iv_length(c);
  std::vector<unsigned char> both(size_t(klen + ivlen));
  if (PKCS5_PBKDF2_HMAC(phrase.data(), int(phrase.size()), salt, SALT_LEN, PBKDF2_ITER, EVP_sha256(), klen + ivlen,
                        both.data()) != 1)
    return false;
  key.assign(both.begin(), both.begin() + klen);
  iv.assign(both.begin() + klen, both.end());
  return true;
}

std::optional<std::string> runCipher(bool encrypt, const std::string& in, const std::string& phrase,
                                     const unsigned char* salt) {
  const EVP_CIPHER* c = rc2Cipher();
  if (!c) return std::nullopt;
  std::vector<unsigned char> key, iv;
  if (!deriveKeyIv(c, phrase, salt, key, iv)) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), c, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  // Padding adds up to one block: 16 bytes of text become 24 with 8-byte blocks, and the buffer
  // holds 25. The resize below cuts it to what was written.
  std::string out(in.size() + size_t(EVP_CIPHER_get_block_size(c)) + 1, '\0');
  int n1 = 0, n2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()), int(in.size())) != 1)
    return std::nullopt;
  // Deciphering checks the padding here, which is where a wrong phrase usually shows. One that
  // passes by chance yields garbage for the JSON parser to refuse.
  if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1) return std::nullopt;
  out.resize(size_t(n1 + n2));
  return out;
}

std::string base64Encode(const std::string& bytes) {
  // Four characters for every three bytes begun, plus the NUL that EVP_EncodeBlock appends: 10
  // bytes need 16 + 1. The resize drops the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  out.resize(size_t(n));
  return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
  std::string s;
  for (char ch : text)
    if (ch != '\n' && ch != '\r' && ch != ' ' && ch != '\t') s += ch;
  if (s.empty() || s.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (s.back() == '=') ++pad;
  if (s.size() >= 2 && s[s.size() - 2] == '=') ++pad;
  // A '=' may stand only in the padding.
  if (s.find('=') < s.size() - pad) return std::nullopt;
  std::string out(s.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(s.data()),
                          int(s.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes: "QQ==" gives 3, and taking off the 2 pads leaves
  // the single byte "A".
  out.resize(size_t(n) - pad);
  return out;
}

// A save killed between writing its temporary file (writeFileAtomic's
// "<path>.tmp") and the rename leaves that file behind. The record itself is
// the saved state, so the leftover goes when the record is next touched.
void removeStaleTemp(const std::string& name) {
  // The error code keeps remove from throwing; usually there is no leftover and nothing happens.
  std::error_code ec;
  fs::remove(eng::documentPath(name) + ".tmp", ec);
}

}  // namespace

void initStorage() {
  auto& s = state();
  s.encrypted = true;
  // The phrase is a setting shipped in config.json; it is never written to the console.
  s.phrase = eng::setting("savedTablePassPhrase");
  if (s.phrase.empty()) eng::logOnce("savedTablePassPhrase is not set; saved tables use an empty pass phrase");
  // Called for its effect: the providers load now, and a missing cipher is logged before the first
  // save or load.
  rc2Cipher();
  s.ready = true;
}

namespace {
SavedTables& readyState() {
  auto& s = state();
  if (!s.ready) initStorage();
  return s;
}
}  // namespace

// Needs no set-up first: the default is the value initStorage sets.
bool encryptedSaveData() { return state().encrypted; }
// Set-up must come first. initStorage turns the switch on, so if it ran at the next save it would
// undo a false set here.
void setEncryptedSaveData(bool on) { readyState().encrypted = on; }

const std::string& savedTablePassPhrase() { return readyState().phrase; }

bool isSafeFileName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  // Unsigned, so that the bytes of UTF-8 letters count as 0x80 and above, not as negative values
  // below 0x20.
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\') return false;
  return true;
}

// An empty result means failure; a success holds at least the header. The salt is new each time,
// so equal texts give different files.
std::string encipherText(const std::string& plain, const std::string& phrase) {
  unsigned char salt[SALT_LEN];
  if (RAND_bytes(salt, SALT_LEN) != 1) return {};
  auto body = runCipher(true, plain, phrase, salt);
  if (!body) return {};
  std::string raw(SALT_MAGIC, 8);
  raw.append(reinterpret_cast<const char*>(salt), SALT_LEN);
  raw += *body;
  return base64Encode(raw);
}

std::optional<std::string> decipherText(const std::string& base64, const std::string& phrase) {
  auto raw = base64Decode(base64);
  // Bytes 0 to 7 are the magic, 8 to 15 the salt, and the cipher text starts at 16.
  if (!raw || raw->size() < 16 || raw->compare(0, 8, SALT_MAGIC) != 0) return std::nullopt;
  return runCipher(false, raw->substr(16), phrase, reinterpret_cast<const unsigned char*>(raw->data() + 8));
}

bool saveTable2(const Table& t, const std::string& name) {
  if (!isSafeFileName(name)) return false;
  auto& s = readyState();
  removeStaleTemp(name);
  // Invalid UTF-8 in a string is written as the replacement character; the default handler would
  // throw.
  std::string text = t.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.encrypted) {
    text = encipherText(text, s.phrase);
    // Returning before the write leaves the old file in place.
    if (text.empty()) return false;
  }
  return eng::writeFileAtomic(eng::documentPath(name), text);
}

LoadResult loadTable2Status(const std::string& name) {
  LoadResult r;
  if (!isSafeFileName(name)) {
    r.status = LoadStatus::refusedName;
    return r;
  }
  auto& s = readyState();
  removeStaleTemp(name);
  std::error_code sizeError;
  auto bytes = fs::file_size(eng::documentPath(name), sizeError);
  // A size that cannot be read is no verdict: the read below then decides whether the file is
  // missing.
  if (!sizeError && bytes > MAX_SAVED_FILE_BYTES) {
    r.status = LoadStatus::undecodable;
    return r;
  }
  auto text = eng::readFile(eng::documentPath(name));
  if (!text) {
    r.status = LoadStatus::missing;
    return r;
  }
  if (text->empty()) {
    r.status = LoadStatus::empty;
    return r;
  }
  std::string json = *text;
  if (s.encrypted) {
    auto plain = decipherText(*text, s.phrase);
    if (!plain) {
      r.status = LoadStatus::undecodable;
      return r;
    }
    json = *plain;
  }
  auto j = parseRecord(json);
  if (!j) {
    r.status = LoadStatus::undecodable;
  } else if (!j->is_object() && !j->is_array()) {
    r.status = LoadStatus::notATable;
  } else {
    r.status = LoadStatus::ok;
    r.table = std::move(j);
  }
  return r;
}

std::optional<Table> parseRecord(const std::string& json) {
  // The parser keeps the last of two equal keys without a word; the keys of
  // each open table are tracked to see it.
  std::vector<std::unordered_set<std::string>> open;
  bool twice = false;
  auto seen = [&](int, nlohmann::json::parse_event_t e, Table& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (e == E::object_start) {
      // One key set per open object, so {"a":{"a":1}} passes and {"a":1,"a":2} is refused.
      open.emplace_back();
    } else if (e == E::object_end) {
      if (!open.empty()) open.pop_back();
    } else if (e == E::key && !open.empty() && !twice) {
      const std::string& k = parsed.get_ref<const std::string&>();
      if (!open.back().insert(k).second) twice = true;
    }
    return true;
  };
  // The final false turns exceptions off; bad JSON comes back as a discarded value.
  auto j = Table::parse(json, seen, false);
  if (j.is_discarded() || twice) return std::nullopt;
  return j;
}

std::optional<Table> loadTable2(const std::string& name) { return loadTable2Status(name).table; }

void deleteSave(const std::string& name) {
  if (!isSafeFileName(name)) return;
  std::error_code ec;
  if (fs::remove(eng::documentPath(name), ec)) {
    eng::logLine("file removed");
  } else {
    // remove also returns false without an error when there was no file, so the reason is supplied
    // here.
    eng::logLine("file does not exist: " + (ec ? ec.message() : std::string("No such file or directory")));
  }
}

Table deepCopy(const Table& t) { return t; }

bool setAsideAsBad(const std::string& name) {
  if (!isSafeFileName(name)) return false;
  std::string path = eng::documentPath(name);
  return std::rename(path.c_str(), (path + ".bad").c_str()) == 0;
}

}  // namespace frame
