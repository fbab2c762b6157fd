/*
 * Offers the missions of the selected planet or base and turns the chosen one into the session's
 * running mission. showWindowJobs fills the list from jobOffers and keeps the job ids and the
 * drawn rows side by side in the session's working values. Selecting a row stores its id there and
 * enables Accept, and acceptJob copies that id and the place into the mission state before it
 * opens the briefing. One mission runs at a time, so both the board and the acceptance check
 * missionID.
 */
#include "galactic/windows/jobs.h"

#include "engine/display.h"
#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "galactic/missions/running.h"
#include "galactic/session.h"
#include "galactic/windows/briefing.h"
#include "galactic/windows/notice.h"

namespace galactic {

namespace {

// The window's working values: the session's, so each visit starts them fresh.
auto& work() { return session().windows.jobs; }

const char* const FONT = "nasalization Rg";

int selectedPlace() { return session().windows.objectSelect.id; }

// The selected id can outlast its object, so the place has to be in the sector and still alive.
bool placeOnMap(int id) {
  for (auto& o : session().sector.starbases)
    if (o && o->id == id && o->alive()) return true;
  return false;
}

// Builds one list row at the current GUI scale. The description starts below the title's measured
// height, and only the description wraps, so a long title would run on towards the reward at the
// right.
eng::GroupPtr jobRow(const JobOffer& j, float width) {
  float k = gui::GUIScale();
  auto g = eng::newGroup(nullptr);
  auto text = [&](const std::string& t, float x, float y, float size, float wrap, const std::string& align) {
    auto tx = eng::newText(g.get(), t, x, y, FONT, size * k, wrap, align);
    tx->anchorX = align == "right" ? 1 : 0;
    tx->anchorY = 0;
    return tx;
  };
  auto title = text(j.title, 6 * k, 6 * k, 18, 0, "left");
  auto reward = text("$ " + eng::formatNumber(j.reward), width - 10 * k, 6 * k, 18, 0, "right");
  reward->setFillColor(1, 0.85f, 0.3f);
  auto desc = text(j.description, 6 * k, 6 * k + title->height() + 4 * k, 14, width - 20 * k, "left");
  desc->setFillColor(0.8f, 0.88f, 0.95f);
  return g;
}

}  // namespace

std::vector<JobOffer> jobOffers(const GalaxyContent& content, int sector, eng::Random& rng) {
  std::vector<JobOffer> out;
  for (const MissionRow& m : content.tables().missions) {
    if (!m.offered()) continue;
    JobOffer j;
    j.id = m.id;
    j.title = m.title;
    j.reward = missionReward(m.reward, sector).credits;
    // The target's name is drawn while the offers are built, so opening the board again can name
    // another pirate. With no pirate names loaded, the job falls back to its ordinary briefing.
    j.description = missionKindOf(m.type) == MissionKind::assasin && !content.tables().pirateNames.empty()
                        ? content.randomPirateName(rng) + " has been spotted. Locate and terminate."
                        : gui::lineBreaks(m.briefing);
    out.push_back(std::move(j));
  }
  return out;
}

void showWindowJobs() {
  auto& s = session();
  if (s.mission.missionID > 0) {
    showMessage("Mission In Progress.");
    return;
  }
  if (gui::exists("WIN_JOBS") || !s.content) return;
  int p = selectedPlace();
  if (p == 0 || !placeOnMap(p)) return;
  auto& st = work();
  // Clears the ids, rows and choice of an earlier board; the loop below appends, so old ids would
  // otherwise shift every index.
  st = {};
  st.place = p;

  gui::WindowOptions w;
  w.width = "95%";
  w.height = "95%";
  w.caption = "Missions";
  w.closeButton = true;
  w.onClose = [](const gui::Event&) { closeWindowJobs(); };
  gui::newWindow("WIN_JOBS", {}, w);

  gui::ImageOptions bg;
  bg.picture = "images/jobs.jpg";
  bg.x = 0;
  bg.y = 0;
  bg.width = "100%";
  bg.height = "100%";
  gui::newImage("stars", "WIN_JOBS", bg);

  gui::ListOptions l;
  l.x = "3%";
  l.y = "3%";
  l.width = "94%";
  l.height = "76%";
  l.onSelect = [](const gui::Event& e) {
    auto& f = work();
    // List indexes start at 1, so index 3 reads ids[2]; an index outside the list leaves the
    // earlier choice alone.
    if (e.index < 1 || size_t(e.index) > f.ids.size()) return;
    f.chosen = f.ids[size_t(e.index - 1)];
    // The list lays its selection plate over custom rows; the chosen job stays legible above it.
    if (size_t(e.index) <= f.rows.size()) f.rows[size_t(e.index - 1)]->toFront();
    gui::setEnabled("CMD_ACCEPT", true);
  };
  gui::newList("LST_WEAPONS", "WIN_JOBS", l);
  // Used only when the list reports no bounds; otherwise the rows are 24 scaled units narrower
  // than the list.
  float width = 600;
  if (auto b = gui::bounds("LST_WEAPONS")) width = b->w - 24 * gui::GUIScale();
  auto& rows = st.rows;
  for (const JobOffer& j : jobOffers(*s.content, currentSector(), eng::rt().random())) {
    st.ids.push_back(j.id);
    rows.push_back(jobRow(j, width));
  }
  gui::setCustomRows("LST_WEAPONS", rows);

  gui::ButtonOptions b;
  b.x = "center";
  b.y = "83%";
  b.width = "30%";
  b.height = "12%";
  b.caption = "Accept";
  b.icon = 80;
  b.enabled = false;
  b.onRelease = [](const gui::Event&) {
    if (hasSession()) acceptJob();
  };
  gui::newButton("CMD_ACCEPT", "WIN_JOBS", b);
}

void closeWindowJobs() {
  gui::destroy("WIN_JOBS");
  work().rows.clear();
}

void acceptJob() {
  auto& s = session();
  // The Accept button that leads here belongs to the window, so closing waits 50 ms instead of
  // destroying it in its own handler. The board closes even if no job is taken.
  after(50, [] { closeWindowJobs(); });
  auto& st = work();
  // A second press within those 50 ms finds missionID set and stops here.
  if (st.chosen <= 0 || s.mission.missionID > 0) return;
  s.mission.missionID = st.chosen;
  s.mission.missionPlanetID = st.place;
  s.mission.missionStep = 1;
  // Counts and coordinates of the previous mission must not carry over into the new one.
  s.mission.missionStepEnemies = s.mission.missionStepItems = s.mission.missionStepBases = 0;
  s.mission.missionX = s.mission.missionY = s.mission.missionX2 = s.mission.missionY2 = 0;
  showWindowMission();
}

}  // namespace galactic
