/*
 * Shows a leaderboard fetched from the game server, for the world or for one country. A board's
 * rank and its list are separate requests whose replies can come in either order: the rank goes
 * into the list's caption and the list into its rows. Entering the scene asks for the world board,
 * and the two picture buttons ask again. The last rank of each board is kept, so either reply can
 * write a full caption. One spinner turns until a list reply arrives, good or bad.
 */
#include "meta/rank.h"

#include <algorithm>

#include "engine/config.h"
#include "engine/render.h"
#include "engine/net/http.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/country.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/spoke_header.h"
#include "frame/translations.h"

namespace meta {

namespace {
constexpr float BAR_H = 96;
constexpr float ROW_MIN_W = 660;  // units: the prestige column ends there

std::string boardTitle(bool world) { return world ? frame::tr("World Ranking") : frame::tr("Country Ranking"); }
}  // namespace

RankScene::RankScene() {
  button_.load("sounds/button.mp3");
  // Frames count from 1, so these 225 match the countries 0 to 224 that parseLeaderboard lets
  // through.
  flagSheet_ = eng::newImageSheet("sprites/flags.png", 32, 32, 225);
}

void RankScene::create() {
  const float W = float(eng::rt().content().width), H = float(eng::rt().content().height);
  // Taller than the screen and centred, so 15% of the screen's height is cut off at the top and at
  // the bottom.
  auto bg = eng::newImageRect(&view(), "images/rankbg.jpg", W, H * 1.3f);
  bg->name = "rankBackground";
  bg->x = W / 2;
  bg->y = H / 2;
  // Needed before any country request, as both country addresses carry it.
  country_ = frame::countryNumber();

  const float colX = W * 0.03f, colW = W * 0.25f;
  auto column = [&](const char* lbl, const char* btn, const std::string& title, const char* picture, float top,
                    bool world) {
    gui::LabelOptions l;
    l.x = colX;
    l.y = H * top;
    l.width = colW;
    l.scale = 1;
    l.fontSize = 22;
    l.shadow = true;
    l.align = "center";
    l.caption = title;
    gui::newLabel(lbl, view(), l);
    gui::ButtonOptions b;
    b.x = colX + (colW - 160) / 2;
    b.y = H * top + 34;
    b.width = 160;
    b.height = 110;
    b.scale = 1;
    // Until its picture is in the build the button still shows where to press.
    if (eng::rt().textures().image(picture)) {
      b.picture = picture;
    } else {
      b.icon = 75;
      b.iconSize = 48;
    }
    // The world button asks for the list alone: create already asked for the world rank, and the
    // prestige it depends on is not changed while the scene lives. The country rank is first asked
    // for here.
    b.onRelease = [this, world](const gui::Event&) {
      button_.play();
      startSpinner();
      if (world) {
        requestList(Board::world);
      } else {
        requestRank(Board::country);
        requestList(Board::country);
      }
    };
    gui::newShapeButton(btn, view(), b);
  };
  column("lblWorld", "btnWorld", boardTitle(true), "images/world.png", 0.15f, true);
  column("lblCountry", "btnCountry", boardTitle(false), "images/worldquarter.png", 0.45f, false);

  float crystalX = W - 12 * gui::GUIScale() - 40;
  frame::addCurrencyLabels(view(), "4", crystalX - 6, frame::storedCurrencies());
  frame::addCrystalButton(view(), "4", crystalX, [this] {
    // BACK tests and sets the same flag, so whichever is pressed first decides where the player
    // goes and the other does nothing.
    if (leaving_) return;
    leaving_ = true;
    frame::leaveScene("rank", "buy");
  });

  gui::IconBarOptions bar;
  bar.x = 0;
  bar.y = H - BAR_H;
  bar.width = 130;
  bar.height = BAR_H;
  bar.scale = 1;
  bar.cells = {{62, frame::tr("BACK"), true}};
  bar.onRelease = [this](const gui::Event& e) { rankmenuPress(e.index); };
  gui::newIconBar("RBAR1", view(), bar);

  gui::ListOptions lo;
  lo.x = W * 0.30f;
  lo.y = H * 0.15f;
  lo.width = W * 0.65f;
  // The plate spans the list's rows, leaving room for the list's frame.
  rowWidth_ = std::max(ROW_MIN_W, W * 0.65f - 26);
  lo.height = H * 0.80f;
  lo.scale = 1;
  lo.fontSize = 30;
  lo.opacity = 0.9f;
  lo.rowHeight = 40;
  lo.caption = boardTitle(true);
  lo.deletable = true;
  lo.doneCaption = frame::tr("Quit Editing");
  lo.scrollBar = true;
  gui::newList("lstRank", view(), lo);

  // An unreadable file becomes an empty table, so the views below still have a record to read.
  auto stored = frame::PlayerRecords::fresh(frame::Record::settings).value_or(frame::Table::object());
  frame::SettingsView s(stored);
  // Must be set before requestRank, which writes it into the address. It comes from the record in
  // memory, while the name and password tested below come from the stored one.
  prestige_ = frame::SettingsView(frame::app().mySettings).prestige();
  startSpinner();
  requestRank(Board::world);
  requestList(Board::world);
  if (s.playerName().empty() || s.password().empty())
    showRankMessage(frame::tr("To get ranked, enter a name and a password in Settings."));
}

// The board travels with the request, because the player may press the other button before the
// reply is back.
void RankScene::requestRank(Board b) {
  std::string server = eng::setting("gameServerUrl");
  std::string url = b == Board::world ? worldRankUrl(server, prestige_) : countryRankUrl(server, prestige_, country_);
  eng::net::get(
      url, [this, b](const eng::net::HttpEvent& e) { networkListenerGetRank(b, e.response, e.isError); }, {},
      eng::Owners(lifetime()));
}

void RankScene::requestList(Board b) {
  std::string server = eng::setting("gameServerUrl");
  std::string url = b == Board::world ? worldListUrl(server) : countryListUrl(server, country_);
  eng::net::get(
      url, [this, b](const eng::net::HttpEvent& e) { networkListenerList(b, e.response, e.isError); }, {},
      eng::Owners(lifetime()));
}

// Each board has its own rank, and one that is still 0 gives the plain title.
void RankScene::setCaptionFor(Board b) {
  bool world = b == Board::world;
  gui::setCaption("lstRank", rankCaption(boardTitle(world), world ? worldRank_ : countryRank_));
}

// A failure here shows no message and keeps the old caption; the list's listener is the one that
// reports a lost connection.
void RankScene::networkListenerGetRank(Board b, const std::string& reply, bool error) {
  if (error) return;
  auto rank = parseRankReply(reply);
  if (!rank) return;
  (b == Board::world ? worldRank_ : countryRank_) = *rank;
  setCaptionFor(b);
}

void RankScene::networkListenerList(Board b, const std::string& reply, bool error) {
  // Comes before the reply is checked, so the caption names the board that was asked for even when
  // its rank never arrives.
  setCaptionFor(b);
  // A page that is not the list (an error page, a broken reply) is as much a
  // failure as no reply: the spinner must not turn for ever.
  auto entries = error ? std::nullopt : parseLeaderboard(reply);
  if (!entries) {
    stopSpinner();
    showRankMessage(b == Board::world ? frame::tr("Not Connected") + "!" : frame::tr("Not Connected!"));
    return;
  }
  showRows(*entries);
  stopSpinner();
}

// Builds one group per entry and hands them all to the list at the end. rows_ keeps the groups so
// that clearlist can remove them before the next fill.
void RankScene::showRows(const std::vector<LeaderboardEntry>& entries) {
  clearlist();
  for (size_t i = 0; i < entries.size(); ++i) {
    const LeaderboardEntry& e = entries[i];
    auto g = eng::newGroup(nullptr);
    g->anchorX = 0;
    g->anchorY = 0;
    // A light plate under each row, for its black text on the list's dark theme.
    auto plate = eng::newRect(g.get(), 0, 1, rowWidth_, 38);
    plate->anchorX = 0;
    plate->anchorY = 0;
    plate->setFillColor(0.86f, 0.9f, 0.95f, 0.92f);
    auto text = [&](const std::string& t, float x, float room) {
      auto tx = eng::newText(g.get(), t, x, 6, "bold", 18);
      tx->anchorX = 0;
      tx->anchorY = 0;
      tx->setFillColor(0, 0, 0);
      // A name wider than its column is cut, not drawn over the next one.
      while (tx->width() > room && tx->text.size() > 1) {
        // Steps back over UTF-8 continuation bytes so that a whole character goes. For "aé", three
        // bytes, cut starts at 2, moves to 1 where the "é" begins, and "a" is left.
        size_t cut = tx->text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(tx->text[cut]) & 0xC0) == 0x80) --cut;
        tx->text = tx->text.substr(0, cut);
      }
    };
    auto rule = [&](float x) {
      auto l = eng::newLine(g.get(), x, 2, x, 38);
      l->strokeWidth = 1;
      l->stroke = {0, 0, 0, 1};
    };
    // The place is the entry's position in the reply; nothing is sorted here.
    text(std::to_string(i + 1), 6, 40);
    rule(50);
    if (e.country && flagSheet_) {
      // Country 0 is frame 1 of the sheet. An entry without a valid country simply has no flag.
      auto flag = eng::newImageFromSheet(g.get(), flagSheet_, *e.country + 1, 32, 32);
      flag->anchorX = 0;
      flag->anchorY = 0;
      flag->x = 60;
      flag->y = 4;
    }
    rule(100);
    text(e.name, 120, 232);
    rule(360);
    text(e.prestige, 370, 290);
    rows_.push_back(g);
  }
  gui::setCustomRows("lstRank", rows_);
}

void RankScene::clearlist() {
  // Also runs from destroy after the list widget is gone, which is why it works on rows_ and not
  // through the list.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) (*it)->removeSelf();
  rows_.clear();
}

void RankScene::startSpinner() {
  // A press while the spinner turns keeps the running one; a second handler would overwrite the
  // handle needed to remove the first.
  if (spinner_) return;
  const float W = float(eng::rt().content().width), H = float(eng::rt().content().height);
  spinner_ = eng::newImageRect(&view(), "images/spinner.png", 64, 64);
  spinner_->name = "spinner";
  spinner_->x = W / 2;
  spinner_->y = H / 2;
  // The count is shared through a pointer, so it lasts from frame to frame even if the handler is
  // copied. At 20 degrees every fifth frame, a full turn takes 90 frames.
  auto frames = std::make_shared<int>(0);
  spinnerFrame_ = eng::rt().addEnterFrame(
      [this, frames] {
        if (spinner_ && ++*frames % 5 == 0) spinner_->rotation += 20;
      },
      eng::Owners(lifetime()));
}

void RankScene::stopSpinner() {
  // destroy calls this whether or not a spinner is turning.
  if (!spinner_) return;
  eng::removeEnterFrame(spinnerFrame_);
  spinner_->removeSelf();
  spinner_.reset();
}

void RankScene::rankmenuPress(int entry) {
  button_.play();
  if (entry != 1 || leaving_) return;
  leaving_ = true;
  frame::leaveScene("rank", "shipselect");
}

void RankScene::showRankMessage(const std::string& text) {
  gui::ConfirmOptions o;
  o.width = "65%";
  o.scale = 1;
  o.titleIcon = 14;
  o.title = frame::tr("Notification");
  o.text = text;
  o.buttons = {{"OK", 15}};
  gui::newConfirmBox("WIN_MESSAGE", o);
}

void RankScene::destroy() {
  stopSpinner();
  button_.release();
  // The names ending in 4 belong to the header, built with the suffix "4" in create.
  for (const char* n : {"lstRank", "RBAR1", "lblCredits4", "lblCrystals4", "lblPrestige4", "btnGetCrystals4",
                        "btnWorld", "btnCountry", "lblWorld", "lblCountry"})
    gui::destroy(n);
  clearlist();
}

void registerRankScene() {
  eng::rt().scenes().registerScene("rank", [] { return std::make_unique<RankScene>(); });
}

}  // namespace meta
