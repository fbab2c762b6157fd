/*
 * Offers favoured status with a place in return for credits. showWindowDiplomacy reads the
 * selected place and the sector and reports status, tariff and price; its pay button asks for
 * confirmation through showDiplomaticResponse. A yes leads after a short delay to DiplomacyPayOff,
 * which checks credits and place again, saves the change as one settings record and closes the
 * window. The price is worked out once, at opening, and is carried by value through these steps.
 */
#include "galactic/windows/diplomacy.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "galactic/common.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/windows/diplomacy_rules.h"
#include "galactic/windows/notice.h"
#include "galactic/windows/saving.h"
#include "galactic/windows/trade_rules.h"

namespace galactic {

namespace {

std::string n(double v) { return eng::formatNumber(v); }
frame::SettingsKeys keys() { return frame::SettingsKeys(frame::app().mySettings); }

int placeId() { return session().windows.objectSelect.id; }
// Without session content no place counts as present, so the window stays shut and a payment is
// dropped.
bool placeHere(int p) { return session().content && session().content->mapObject(currentSector(), p); }

}  // namespace

void showWindowDiplomacy() {
  if (gui::exists("WIN_DIPLOMACY")) return;
  int p = placeId(), s = currentSector();
  if (p == 0 || !placeHere(p)) return;
  gui::WindowOptions w;
  w.width = "85%";
  w.height = "80%";
  w.caption = "Diplomacy";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowDiplomacy(); };
  gui::newWindow("WIN_DIPLOMACY", {}, w);
  // Names of its own: the incoming-message panel's names are freed when that panel closes.
  gui::ImageOptions head;
  head.sheet = eng::newImageSheet("sprites/heads.jpg", 128, 128, 64);
  // Sector 1 shows head 6; from sector 59 on the last of the 64 frames is reused.
  head.frame = std::min(5 + s, 64);
  head.x = "3%";
  head.y = "4%";
  head.width = 140;
  head.height = 140;
  gui::newImage("IMG_HEAD_DIPLOMACY", "WIN_DIPLOMACY", head);
  gui::TextBoxOptions t;
  t.x = "30%";
  t.y = "4%";
  t.width = "66%";
  t.height = "40%";
  t.fontSize = 14;
  gui::newTextBox("TXT_MESSAGE_DIPLOMACY", "WIN_DIPLOMACY", t);
  // The unlock flag is kept per sector, while the mission count below is kept per place. In a
  // locked sector the window ends here, with the text but no status labels or pay button.
  if (!keys().perObjectFlag("unlockedSystems", s)) {
    gui::setText("TXT_MESSAGE_DIPLOMACY",
                 "We're at war.   Destroy all of our enemies to enter into diplomatic relations with us.  This "
                 "sector needs your help to clean the scourge that threatens all of us!");
    return;
  }
  double done = keys().perObject("missionComplete", p);
  bool friendly = favoured(done, s);
  gui::setText("TXT_MESSAGE_DIPLOMACY",
               friendly ? "You have defeated our enemies and cleared our space of pirates and troublemakers.  A "
                          "true friend of this planet you are.  We give you favoured trading partner status so "
                          "that you may live long and prosper throughout this sector."
                        : "You have defeated our enemies, our world has added you to our hall of legends.  To "
                          "obtain favoured trading partner status you must complete missions to help us maintain "
                          "order in our sector.  Of course, you can always pay us in credits to grease the wheels "
                          "of commerce.");
  double cost = favourPrice(s);
  auto label = [](const char* name, const char* y, const std::string& caption) {
    gui::LabelOptions l;
    l.x = "30%";
    l.y = y;
    l.fontSize = 15;
    l.caption = caption;
    gui::newLabel(name, "WIN_DIPLOMACY", l);
  };
  label("lblDipStatus", "48%", std::string("Diplomatic Status: ") + (friendly ? "Friendly" : "Neutral"));
  label("lblTarrif", "55%", "Trade Tarrif: " + std::to_string(tariffRate(done, s)) + "%");
  std::string left = friendly ? "complete" : n(jobsLeftForFavour(done, s));
  label("lblMissions", "62%", "Missions Left to obtain preferred status: " + left);
  label("lblDipCost", "69%", "Cost to obtain preferred status: $" + (friendly ? std::string("paid") : n(cost)));
  gui::ButtonOptions b;
  b.x = "30%";
  b.y = "80%";
  b.width = "45%";
  b.caption = "Buy Preferred Status";
  b.icon = 80;
  b.enabled = !friendly;
  b.onRelease = [cost](const gui::Event&) { showDiplomaticResponse(cost); };
  gui::newButton("CMD_PAY", "WIN_DIPLOMACY", b);
}

void showDiplomaticResponse(double cost) {
  if (gui::exists("WIN_DIP_RESPONSE")) return;
  session().play.pausemap = true;
  gui::ConfirmOptions c;
  c.titleIcon = 14;
  c.fadeIn = 500;
  c.title = frame::tr("A Decision");
  c.text = "Do you want to pay $" + n(cost) + " to restore diplomatic ties?";
  c.buttons = {{"Yes", 15}, {"No", 16}};
  c.onButton = [cost](int button) {
    if (!hasSession()) return;
    // Both answers lift the pause set above. Buttons count from 1, so 1 is Yes.
    session().play.pausemap = false;
    if (button == 1) after(100, [cost] { DiplomacyPayOff(cost); });
  };
  gui::newConfirmBox("WIN_DIP_RESPONSE", c);
}

void DiplomacyPayOff(double cost) {
  if (!favourAffordable(credits(), cost)) {
    showMessage("Not enough credits to purchase preferred status.");
    return;
  }
  int p = placeId(), s = currentSector();
  if (p == 0 || !placeHere(p)) return;
  // The changes go into a separate table and reach the record in a single save. If that save
  // fails, the mission count, the credits and the hostility level stay as they were in the live
  // settings.
  frame::Table settings = frame::app().mySettings;
  settings["TreatiesNegotiated"] = frame::numKey(settings, "TreatiesNegotiated") + 1;
  frame::SettingsKeys k(settings);
  // Replaces the count instead of adding to it. In sector 2 the status needs 3 jobs and this
  // writes 6, so a buyer with 1 job done ends above the mark.
  k.setPerObject("missionComplete", p, jobsAfterFavour(s));
  k.setCredits(credits() - cost);
  // Level 1 is what the docking window shows as Friendly.
  k.setPerObject("hostilityLevel", p, 1);
  if (!frame::saveAllOrNothing({{frame::Record::settings, std::move(settings)}})) {
    showMessage(purchaseNotSaved());
    return;
  }
  gui::setCaption("lblCredit", " " + n(credits()));
  showMessage("Diplomatic Relationship has been improved.");
  // The labels still show the old status, so the window is closed instead of refreshed.
  closeWindowDiplomacy();
}

void closeWindowDiplomacy() { gui::destroy("WIN_DIPLOMACY"); }

}  // namespace galactic
